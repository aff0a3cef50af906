#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

struct MapOptions {
    std::filesystem::path contentDir;
    std::string scene;                // a gameplay scene, "GameplayChapter01"
    int level = 1;                    // 1-based
    std::filesystem::path output;     // one picture
    std::filesystem::path allFolder;  // or one picture per level: SCENE-level-N.png
};

// `sectorclear map SCENE --level N -o FILE.png` (or `--all DIR`): top-down pictures of
// levels, built from the scene as the game builds it. 0 when every picture was written.
int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
