#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// What the window front-end needs to open on a set-up engine.
struct WindowRequest {
    std::string scene;
    std::filesystem::path contentDir;
    std::filesystem::path screenshot;  // written after `screenshotAfter` seconds, then the program ends
    double screenshotAfter = 1.0;
    bool fullscreen = false;
    bool debugView = false;
    bool printLog = true;  // false: commentary lines instead of the debug log
    // A player acting before each frame the game moves (the autoplay bot), as headless.
    std::function<void()> beforeFrame;
};
// The window is a library of its own that main() brings in when it is built; it returns
// the exit status.
using WindowLauncher = std::function<int(engine::Engine&, const WindowRequest&, std::ostream& out)>;

// The whole program behind main(): reads the command line, opens the profile, sets up
// the game and runs it in the window (when there is one and a display) or headless, or
// validates content. Returns the exit status: 0 on success, 1 for a refused profile,
// content or start scene, 2 for a bad command line.
int RunProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err, WindowLauncher window = {});

}  // namespace app
