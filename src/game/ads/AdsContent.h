#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

namespace game {

// Points the engine's ads resources ("Ad ids", "Store links") at CONTENT_DIR/ads.
// Call it when the program starts, before the first scene; until then those assets are
// missing and the ads facade stays disabled.
void UseAdsContent(engine::Engine& engine, const std::filesystem::path& contentDir);

}  // namespace game
