#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/GameSetup.h"

namespace desktop {

struct WindowOptions {
    std::string scene = app::kStartScene;
    std::filesystem::path contentDir;  // holds audio/sounds.json
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool debugView = false;            // open with the F1 window showing
    bool sound = true;                 // false: no sound device (tests)
    bool paceFrames = true;            // false: no sleep between frames (render benchmarks)
    std::filesystem::path screenshot;  // --screenshot: written after `screenshotAfter`, then the program ends
    double screenshotAfter = 1.0;      // seconds of the game's real time
    bool printLog = true;              // false: the debug log is not printed (commentary instead)
    // A player acting before each frame the game moves (the autoplay bot), as in the headless run.
    std::function<void()> beforeFrame;
};

}  // namespace desktop
