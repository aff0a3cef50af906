#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "app/HeadlessRunner.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "app/InvariantChecks.h"
#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "app/RunProfile.h"
#include "app/RunSignals.h"
#include "app/Scenario.h"
#include "app/TranscriptFile.h"
#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

namespace app {

class SteppedClock;

// One run of the game as the command line asks for it: its inputs read (a scenario, a
// replay), the profile opened, the engine made and the game set up, played in the window,
// headless or by a scenario, and its outputs finished (checks, transcript, the profile's
// pending writes) whatever way it ended.
class GameRun {
public:
    GameRun(const ProgramOptions& options, const WindowLauncher& window, std::ostream& out, std::ostream& err);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The whole run, once. The exit status: 1 for a refused profile, content or output, 2
    // for an input that does not read or fit, else the run's own.
    int Run();

private:
    int ReadInputs();
    void ChooseTheClockStart();
    int OpenProfileAndOutputs();
    int StartEngine();
    int SetUp();
    void WatchTheRun();
    int Play();
    int Finish(int status);

    const ProgramOptions& options_;
    const WindowLauncher& window_;
    std::ostream& out_;
    std::ostream& err_;
    const bool windowed_;
    std::optional<Scenario> scenario_;
    std::unique_ptr<InputReplay> replay_;
    RecordingStart start_;
    HeadlessOptions run_;
    std::unique_ptr<RunProfile> profile_;
    SteppedClock* steppedClock_ = nullptr;  // the engine's clock in a run without a window
    std::unique_ptr<engine::Engine> engine_;
    // Each of these goes before the engine.
    engine::Subscription clockJumps_;
    TranscriptFile transcript_;
    std::optional<InvariantChecks> checks_;
    std::optional<RunSignals> signals_;
};

}  // namespace app
