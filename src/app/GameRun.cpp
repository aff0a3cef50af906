#include "app/GameRun.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/GameSetup.h"
#include "app/PlayModes.h"
#include "app/SteppedClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/settings/ProfilePath.h"
#include "game/JournalKinds.h"
#include "game/profile/PlayerProfile.h"

namespace app {

namespace {

bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Days pass between levels: the daily reward comes due and claim times age while the run
// goes on, as for a player who puts the game down after each level.
engine::Subscription JumpTheClockAfterEachResult(engine::Engine& engine, SteppedClock& clock, double hours) {
    const auto by = std::chrono::seconds(static_cast<std::int64_t>(std::llround(hours * 3600)));
    return engine.System<engine::Journal>().Listen([&clock, by](const engine::JournalEntry& entry) {
        // Past 2200 the clock stands: no date after it is one the game keeps.
        if (entry.kind == game::journal::kLevelComplete || entry.kind == game::journal::kLevelFail) (void)clock.Advance(by);
    });
}

// A run asked to stop (Ctrl-C, a kill) ended after a whole frame, its outputs finished:
// the exit status says so, as a shell expects (128 + the signal).
int StoppedBySignal(engine::Engine& engine, int status, std::ostream& err) {
    const int signal = RunSignals::Requested();
    if (signal == 0) return status;
    err << fmt::format("sectorclear: stopped by {} at frame {}; the transcript, the recording and the profile are complete\n",
                       signal == SIGINT    ? "SIGINT"
                       : signal == SIGTERM ? "SIGTERM"
                                           : "a signal",
                       engine.time().frame());
    return 128 + signal;
}

}  // namespace

GameRun::GameRun(const ProgramOptions& options, const WindowLauncher& window, std::ostream& out, std::ostream& err)
    : options_(options),
      window_(window),
      out_(out),
      err_(err),
      windowed_(!options.headless && window && DisplayPresent()),
      run_(options.run) {}

GameRun::~GameRun() = default;

int GameRun::Run() {
    if (!windowed_ && !options_.headless && !options_.window.screenshot.empty()) {
        err_ << "sectorclear: --screenshot needs a window and a display (run it under xvfb-run where there is none)\n";
        return 1;
    }
    if (const int status = ReadInputs(); status != 0) return status;
    if (const int status = OpenProfileAndOutputs(); status != 0) return status;
    if (const int status = StartEngine(); status != 0) return status;
    WatchTheRun();
    return Finish(Play());
}

// The scenario and the replay are read before anything is opened; the start is what a
// recording of this run says it started from.
int GameRun::ReadInputs() {
    if (!options_.scenario.empty()) {
        std::string problem;
        scenario_ = Scenario::Load(options_.scenario, problem);
        if (!scenario_) {
            err_ << "sectorclear: " << problem << "\n";
            return 2;
        }
    }
    start_.seed = options_.seed;
    start_.scene = options_.chapter > 0 ? ChapterScene(options_.chapter) : options_.run.scene;
    start_.chapter = options_.chapter;
    start_.level = options_.chapter > 0 ? std::max(1, options_.level) : 0;
    if (!options_.replay.empty()) {
        std::string problem;
        replay_ = InputReplay::Load(options_.replay, problem);
        if (!replay_) {
            err_ << "sectorclear: " << problem << "\n";
            return 2;
        }
    }
    if (!windowed_) ChooseTheClockStart();
    return 0;
}

// A run without a window keeps its own clock: from the recording's start for a replay,
// else from now.
void GameRun::ChooseTheClockStart() {
    if (replay_) {
        start_.clock = replay_->start().clock;
        start_.utcOffset = replay_->start().utcOffset;
        return;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    start_.clock = now.time_since_epoch().count();
    start_.utcOffset = engine::SystemClock().LocalOffset(now).count();
}

int GameRun::OpenProfileAndOutputs() {
    profile_ = RunProfile::Open(options_.ProfileFile(), err_);
    if (!profile_) return 1;
    // Before the game writes anything: the recording and its replay look at the same moment.
    start_.profile = profile_->fingerprint();
    if (replay_) {
        if (std::string why = replay_->Mismatch(start_); !why.empty()) {
            err_ << "sectorclear: cannot replay " << options_.replay.string() << ": " << why << "\n";
            return 2;
        }
    }
    return transcript_.Open(options_.transcript, err_) ? 0 : 1;
}

int GameRun::StartEngine() {
    engine::EngineOptions engineOptions;
    engineOptions.settings = profile_->HandOver(err_);
    engineOptions.seed = options_.seed;
    engineOptions.cacheFolder = engine::DefaultCacheDir();
    if (!windowed_) {
        auto clock = std::make_unique<SteppedClock>(std::chrono::system_clock::time_point(std::chrono::seconds(start_.clock)),
                                                    std::chrono::seconds(start_.utcOffset));
        steppedClock_ = clock.get();
        engineOptions.clock = std::move(clock);
    }
    engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
    if (steppedClock_) steppedClock_->Follow([engine = engine_.get()] { return engine->time().realTime(); });
    if (options_.clockJumpHours > 0 && steppedClock_)
        clockJumps_ = JumpTheClockAfterEachResult(*engine_, *steppedClock_, options_.clockJumpHours);
    profile_->ReportProblemsTo(*engine_);
    return SetUp();
}

int GameRun::SetUp() {
    GameSetupOptions setup;
    setup.contentDir = options_.ContentFolder();
    setup.dataDir = options_.profile.empty() ? engine::DefaultDataDir() : options_.profile.parent_path();
    setup.serviceOverrides = options_.serviceOverrides;
    setup.headless = options_.headless;
    // Hints are for a person at the window; the bot and headless runs (and so their
    // recordings and replays) skip them unless asked.
    setup.firstTimeHints = options_.hints || (windowed_ && !options_.autoplay);
    if (std::string problem = SetUpGame(*engine_, setup); !problem.empty()) {
        err_ << "sectorclear: " << problem << "\n";
        return 1;
    }
    profile_->JournalWritesOf(*engine_);
    return 0;
}

// What listens to the run as it goes, and the level it starts in.
void GameRun::WatchTheRun() {
    transcript_.Start(*engine_);
    if (options_.check) checks_.emplace(*engine_);
    if (options_.chapter > 0) {
        // Straight into a level, as the episode list would hand it over.
        game::PlayerProfile chosen(engine_->settings());
        chosen.SetChapter(options_.chapter - 1);
        chosen.SetLevelNo(options_.level > 0 ? options_.level - 1 : 0);
        run_.scene = ChapterScene(options_.chapter);
    }
}

int GameRun::Play() {
    if (windowed_) {
        WindowRequest request = options_.window;
        request.scene = run_.scene;
        request.contentDir = options_.ContentFolder();
        return PlayInWindow(options_, std::move(request), window_, *engine_, out_);
    }
    signals_.emplace();
    if (scenario_) {
        HeadlessRunner runner(*engine_, out_);
        const int status = RunScenario(*scenario_, runner, run_, *engine_, out_, steppedClock_);
        runner.Finish();
        return status;
    }
    if (!options_.headless)
        err_ << (window_ ? "sectorclear: no display; running headless\n"
                         : "sectorclear: this build has no window; running headless\n");
    return PlayHeadless(options_, run_, start_, replay_.get(), *engine_, out_, err_);
}

// Whatever way the run ended, its outputs are finished, and each one that failed fails it.
int GameRun::Finish(int status) {
    if (checks_) {
        for (const std::string& problem : checks_->Finish()) err_ << "sectorclear: broken rule: " << problem << "\n";
        if (!checks_->problems().empty() && status == 0) status = 1;
    }
    status = transcript_.Finish(status, err_);
    profile_->SaveWhatIsPending(err_);
    if (signals_) status = StoppedBySignal(*engine_, status, err_);
    if (!windowed_ && !out_) {
        err_ << "sectorclear: the run's output could not be written (its reader quit?), so the run stopped there\n";
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace app
