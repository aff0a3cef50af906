#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/GameSetup.h"

namespace engine {
class Engine;
}

namespace app {

struct HeadlessOptions {
    std::string scene = kStartScene;
    std::optional<double> seconds;  // game time to run; with no limit at all, 5 s
    std::optional<std::int64_t> frames;
    float frameSeconds = 1.0f / 60.0f;  // real time per frame
    double speed = 0;                   // times real time; 0: as fast as the machine goes
    bool printLog = true;               // false: the log goes to the journal only
    // A player acting before each frame (the autoplay), and when it has nothing left to do.
    std::function<void()> beforeFrame;
    std::function<bool()> finished;
};

// Runs the game without a window: fixed real-time steps, the debug log printed (and
// put in the journal for transcripts and scenarios) stamped with the game's frame and
// time, never the wall clock, so runs repeat.
class HeadlessRunner {
public:
    HeadlessRunner(engine::Engine& engine, std::ostream& out);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // The whole run: Start, frames until a limit, Finish. Returns the exit status.
    int Run(const HeadlessOptions& options);

    // Loads the start scene and runs its first frame; 0, or the exit status when the
    // scene is unknown (2) or was refused (1).
    int Start(const HeadlessOptions& options);
    // One frame, paced to the options' speed.
    void Frame();
    std::int64_t framesRun() const { return framesRun_; }
    // Asked to stop (RunSignals), or the output can no longer be written (its reader quit):
    // a run ends at the next frame as a finished one does.
    bool Stopped() const;
    // Prints the summary line.
    void Finish();

private:
    bool Done() const;
    void Pace();

    engine::Engine& engine_;
    std::ostream& out_;
    HeadlessOptions options_;
    std::int64_t framesRun_ = 0;
    bool particlesWere_ = true;  // the effects setting before the run, back after it
    std::chrono::steady_clock::time_point started_;
};

}  // namespace app
