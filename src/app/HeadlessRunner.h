#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct HeadlessOptions {
    std::string scene = "StartUp";
    std::optional<double> seconds;  // game time to run; with no limit at all, 5 s
    std::optional<std::int64_t> frames;
    float frameSeconds = 1.0f / 60.0f;  // real time per frame
    double speed = 0;                   // times real time; 0: as fast as the machine goes
};

// Runs the game without a window: fixed real-time steps, the debug log printed as a
// transcript stamped with game frame and time (never the wall clock, so runs repeat).
class HeadlessRunner {
public:
    HeadlessRunner(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    // Returns the process exit code.
    int Run(const HeadlessOptions& options);

private:
    bool Done(const HeadlessOptions& options, std::int64_t framesRun) const;
    void Pace(const HeadlessOptions& options, std::int64_t framesRun);

    engine::Engine& engine_;
    std::ostream& out_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
