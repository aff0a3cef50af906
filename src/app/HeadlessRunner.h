#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct HeadlessOptions {
    std::string scene = "StartUp";
    double seconds = 5.0;          // game time to run
    float frameSeconds = 1.0f / 60.0f;
};

// Runs the game without a window: fixed real-time steps, the debug log printed as a
// transcript stamped with game frame and time (never the wall clock, so runs repeat).
class HeadlessRunner {
public:
    HeadlessRunner(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    // Returns the process exit code.
    int Run(const HeadlessOptions& options);

private:
    engine::Engine& engine_;
    std::ostream& out_;
};

}  // namespace app
