#pragma once

#include <ostream>

#include "app/window/WindowOptions.h"

namespace engine {
class Engine;
}

namespace desktop {

// Plays the game in a window until the player closes it or the game quits; with
// --screenshot it saves one picture after the given time and ends there. The debug log
// is printed as the headless runner prints it. Returns the process exit code.
class WindowRunner {
public:
    WindowRunner(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    int Run(const WindowOptions& options);

private:
    engine::Engine& engine_;
    std::ostream& out_;
};

}  // namespace desktop
