#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "app/Commentary.h"
#include "app/HeadlessRunner.h"
#include "app/balance/BalanceCommand.h"
#include "app/balance/LevelAttempt.h"
#include "app/JournalKinds.h"
#include "app/bot/Autoplay.h"
#include "app/bot/HangWatch.h"
#include "app/bot/PilotSkill.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "app/InvariantChecks.h"
#include "app/LevelChecks.h"
#include "app/ProfileFingerprint.h"
#include "app/ProfileValueTypes.h"
#include "app/RunSignals.h"
#include "app/Scenario.h"
#include "app/SteppedClock.h"
#include "app/Transcript.h"
#include "app/ValidateCommand.h"
#include "app/map/MapCommand.h"
#include "app/watch/ContentWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/settings/FailSafeSettingsStore.h"
#include "engine/settings/ObservedSettingsStore.h"
#include "engine/settings/ProfilePath.h"
#include "engine/settings/SettingsStoreError.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "game/JournalKinds.h"
#include "game/profile/PlayerProfile.h"
#include "services/config/ServicesConfig.h"
#include "services/config/ServicesConfigError.h"

namespace app {

namespace {

// A week of game time is far beyond any run; beyond it a frame count would overflow.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;

struct Options {
    bool headless = false;
    std::filesystem::path profile;
    std::uint64_t seed = 1;
    std::filesystem::path contentDir;
    std::vector<std::string> serviceOverrides;
    std::filesystem::path transcript;
    std::filesystem::path scenario;
    bool check = false;
    bool autoplay = false;
    bool hints = false;  // the bot and headless runs show the first-time hints too
    bool commentary = false;
    std::string skill = "expert";   // the autoplay's hands and habits
    std::filesystem::path attempt;  // a balance attempt: its result goes here
    bool watch = false;             // reload the level when the content changes
    int chapters = 2;               // the autoplay plays this many chapters
    double hangSeconds = 240;
    double holdFireSeconds = 0;
    double clockJumpHours = 0;  // 0: the clock only moves with the game
    std::filesystem::path record;
    std::filesystem::path replay;
    int chapter = 0;  // 1-based on the command line; 0: not given
    int level = 0;
    HeadlessOptions run;
    WindowRequest window;
};

bool DisplayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::string CheckSeconds(const std::string& text) {
    double value = 0;
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        if (used != text.size()) return "not a number: " + text;
    } catch (const std::exception&) {
        return "not a number: " + text;
    }
    if (!std::isfinite(value) || value <= 0 || value > kMaxSeconds)
        return fmt::format("must be more than 0 and at most {} seconds, got {}", kMaxSeconds, text);
    return {};
}

// A number from `min` to `max` in `unit`; NaN and the infinities too are refused (a plain
// range lets NaN by, as it compares false with both ends).
std::function<std::string(const std::string&)> NumberFrom(double min, double max, std::string unit) {
    return [min, max, unit = std::move(unit)](const std::string& text) -> std::string {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= min && value <= max)
            return {};
        return fmt::format("must be a number from {} to {} {}, got \"{}\"", min, max, unit, text);
    };
}

// Digits only: a sign or an exponent would wrap or round the seed silently.
std::string CheckSeed(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return "must be a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
    try {
        (void)std::stoull(text);
    } catch (const std::exception&) {
        return "is out of range (at most 18446744073709551615), got " + text;
    }
    return {};
}

std::string CheckSkill(const std::string& text) {
    return PilotSkill::Named(text) ? std::string() : "must be novice, average or expert, got \"" + text + "\"";
}

// The gameplay scene of a chapter, as the menu names it.
std::string ChapterScene(int chapter) { return fmt::format("GameplayChapter{:02}", chapter); }

// Slower than a hundredth of real time a run never ends; faster than ten thousand times it
// is as fast as the machine goes anyway.
constexpr double kSlowestSpeed = 0.01, kFastestSpeed = 10000;

std::string CheckSpeed(const std::string& text) {
    if (text == "max") return {};
    const std::string problem = NumberFrom(kSlowestSpeed, kFastestSpeed, "times real time")(text);
    return problem.empty() ? problem
                           : fmt::format("must be a factor of real time from {} to {} (such as 10) or \"max\", got {}",
                                         kSlowestSpeed, kFastestSpeed, text);
}

// --level names a level the chapter has: past its last one the game would start a level
// that is not there.
std::string CheckLevelInChapter(const std::filesystem::path& contentDir, int chapter, int level) {
    if (chapter <= 0 || level <= 0) return {};
    const std::optional<std::size_t> levels = LevelCount(contentDir, ChapterScene(chapter));
    if (!levels || static_cast<std::size_t>(level) <= *levels) return {};  // a scene that does not read says so itself
    return fmt::format("--level {}: chapter {} has {} level{}", level, chapter, *levels, *levels == 1 ? "" : "s");
}

// An empty folder or file name would quietly fall back to the real profile or content.
std::string CheckNotEmpty(const std::string& text) { return text.empty() ? "must not be empty" : std::string(); }

// ---- Outputs of a run: never over what the game keeps or reads ----

struct NamedPath {
    std::string what;  // "--transcript", "the profile store"
    std::filesystem::path path;
};

// Whether two paths name one file or folder: the same place once links and "..", ".",
// relative parts are resolved, or, when both exist, the same file on disk (a hard link).
bool SamePlace(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) && std::filesystem::equivalent(a, b, ec)) return true;
    const auto resolved = [](const std::filesystem::path& p) {
        std::error_code error;
        std::filesystem::path full = std::filesystem::weakly_canonical(p, error);
        return error ? std::filesystem::absolute(p, error).lexically_normal() : full;
    };
    return resolved(a) == resolved(b);
}

bool WithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    for (std::filesystem::path up = path; !up.empty(); up = up.parent_path()) {
        if (SamePlace(up, folder)) return true;
        if (up == up.parent_path()) break;
    }
    return false;
}

// The files that go with a profile: its log and index, its lock and the analytics log
// beside it.
std::vector<NamedPath> ProfileFiles(const std::filesystem::path& profile) {
    const std::string file = profile.string();
    return {{"the profile store", profile},
            {"the profile store's log", file + "-wal"},
            {"the profile store's index", file + "-shm"},
            {"the profile store's journal", file + "-journal"},
            {"the profile store's lock", file + ".lock"},
            {"the analytics log", profile.parent_path() / "events.jsonl"}};
}

// Why one of `outputs` must not be written: it would truncate the profile (or a file that
// goes with it), land in the content folder, or overwrite an input or another output of
// the same run. Checked before anything is opened for writing; empty when all is well.
std::string CheckOutputs(const std::vector<NamedPath>& outputs, const std::filesystem::path& profile,
                         const std::filesystem::path& contentDir, const std::vector<NamedPath>& inputs) {
    std::vector<NamedPath> kept = inputs;
    if (!profile.empty()) {
        for (NamedPath& file : ProfileFiles(profile)) kept.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        if (out.path.empty()) continue;
        const auto refuse = [&](const NamedPath& other) {
            return fmt::format("{} {} names {} ({}); choose another file", out.what, out.path.string(), other.what,
                               other.path.string());
        };
        for (const NamedPath& other : kept) {
            if (SamePlace(out.path, other.path)) return refuse(other);
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (!outputs[j].path.empty() && SamePlace(out.path, outputs[j].path)) return refuse(outputs[j]);
        }
        if (WithinFolder(out.path, contentDir))
            return fmt::format("{} {} lies in the content folder ({}); choose a file outside it", out.what, out.path.string(),
                               contentDir.string());
    }
    return {};
}

std::string CheckRunOutputs(const Options& options) {
    const std::filesystem::path profile = options.profile.empty() ? engine::DefaultProfilePath() : options.profile;
    const std::filesystem::path content = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    return CheckOutputs(
        {{"--transcript", options.transcript}, {"--record", options.record}, {"--screenshot", options.window.screenshot}},
        profile, content, {{"--scenario", options.scenario}, {"--replay", options.replay}});
}

// The pictures of `map` land neither in the content nor on the player's profile.
std::string CheckMapOutputs(const MapOptions& map) {
    std::filesystem::path profile;
    try {
        profile = engine::DefaultProfilePath();
    } catch (const engine::SettingsStoreError&) {
        // no home folder, so no profile there to keep
    }
    return CheckOutputs({{"-o", map.output}, {"--all", map.allFolder}}, profile, map.contentDir, {});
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

// Before the game reads anything, so that no value of the wrong type is read as its
// default and then written over.
void PutValueTypesRight(engine::SettingsStore& profile, const ProfileValueTypes& types, const std::filesystem::path& file,
                        std::ostream& err) {
    if (types.repairs.empty()) return;
    profile.Commit(types.repairs);
    for (const std::string& note : types.notes) err << "sectorclear: profile store '" << file.string() << "': " << note << "\n";
}

// The transcript's last lines go out; a transcript that could not be written whole fails
// the run.
int FinishTranscript(Transcript& transcript, std::ofstream& file, const std::filesystem::path& path, int status,
                     std::ostream& err) {
    std::string problem = transcript.Finish();
    // Closed here, while a broken pipe is still only an error: the stream's destructor would
    // try its buffer once more.
    errno = 0;
    file.close();
    if (problem.empty() && file.fail())
        problem = fmt::format("cannot be written: {}", errno != 0 ? std::strerror(errno) : "closing it failed");
    if (problem.empty()) return status;
    err << "sectorclear: the transcript " << path.string() << " " << problem << "\n";
    return status == 0 ? 1 : status;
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

// Writes refused during play (a full disk) stay in memory; at exit they get one more try,
// and the player hears whether they are saved in the end.
void SaveWhatIsPending(engine::FailSafeSettingsStore& profile, std::ostream& err) {
    if (profile.failedWrites() == 0) return;
    if (profile.WritePending()) {
        err << fmt::format("sectorclear: the profile refused {} write{} during play ({}); all of it is saved now\n",
                           profile.failedWrites(), profile.failedWrites() == 1 ? "" : "s", profile.firstProblem());
        return;
    }
    const std::size_t lost = profile.unsavedValues();
    err << fmt::format("sectorclear: progress could not be saved ({} value{} kept only in memory {} lost): {}\n", lost,
                       lost == 1 ? "" : "s", lost == 1 ? "is" : "are", profile.lastProblem());
}

void PrintAutoplaySummary(const Autoplay& player, std::ostream& out) {
    out << fmt::format("autoplay: {} level{} won, {} lost, {}\n", player.levelsWon(), player.levelsWon() == 1 ? "" : "s",
                       player.levelsLost(), player.finished() ? "every episode won" : "stopped before the end");
    if (player.revivesWatched() + player.revivesDeclined() > 0)
        out << fmt::format("autoplay: revive offers: {} watched, {} declined\n", player.revivesWatched(),
                           player.revivesDeclined());
}

std::filesystem::path WatchedFolder(const Options& options) {
    return options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
}

// The window, played by the person at it or watched while the bot plays (with its
// commentary in place of the debug log if asked).
int RunWindow(const Options& options, WindowRequest request, const WindowLauncher& window, engine::Engine& engine,
              std::ostream& out) {
    std::optional<Autoplay> player;
    std::optional<Commentary> commentary;
    if (options.commentary) {
        commentary.emplace(engine, out);
        request.printLog = false;
    }
    if (options.autoplay) {
        player.emplace(engine, options.seed, options.chapter > 0 ? options.chapter : 1, options.chapters);
        player->UseSkill(*PilotSkill::Named(options.skill));
    }
    std::optional<ContentWatch> watch;
    if (options.watch) watch.emplace(engine, WatchedFolder(options));
    if (player || commentary || watch) {
        request.beforeFrame = [&] {
            if (watch) watch->BeforeFrame();
            if (player) player->BeforeFrame();
            if (commentary) commentary->AfterFrame();
        };
    }
    const int status = window(engine, request, out);
    if (player) PrintAutoplaySummary(*player, out);
    return status;
}

AttemptResult AttemptFor(const Options& options) {
    AttemptResult start;
    start.chapter = options.chapter;
    start.level = std::max(1, options.level);
    start.skill = options.skill;
    start.seed = static_cast<int>(options.seed);
    return start;
}

// A headless run without a script: watched, played by the bot, or replayed; recorded
// if asked.
int RunHeadless(const Options& options, HeadlessOptions run, const RecordingStart& start, InputReplay* replay,
                engine::Engine& engine, std::ostream& out, std::ostream& err) {
    std::unique_ptr<InputRecording> recording;
    if (!options.record.empty()) {
        std::string problem;
        recording = InputRecording::Open(options.record, start, engine, problem);
        if (!recording) {
            err << "sectorclear: " << problem << "\n";
            return 1;
        }
    }
    std::optional<Autoplay> player;
    std::optional<HangWatch> hang;
    std::optional<Commentary> commentary;
    if (options.commentary) {
        commentary.emplace(engine, out);
        run.printLog = false;
    }
    if (options.autoplay) {
        player.emplace(engine, options.seed, options.chapter > 0 ? options.chapter : 1, options.chapters);
        player->UseSkill(*PilotSkill::Named(options.skill));
        player->HoldFireAtLevelStart(options.holdFireSeconds);
        if (recording) player->RecordInto(*recording);
        hang.emplace(engine, options.hangSeconds);
        run.finished = [&] { return player->finished() || !hang->Hung().empty(); };
    }
    std::optional<LevelAttempt> attempt;
    if (!options.attempt.empty()) {
        attempt.emplace(engine, AttemptFor(options));
        run.finished = [&] { return attempt->finished() || player->finished() || !hang->Hung().empty(); };
    }
    if (replay) {
        replay->Attach(engine);
        run.frames = replay->frames();
    }
    std::optional<ContentWatch> watch;
    if (options.watch) watch.emplace(engine, WatchedFolder(options));
    run.beforeFrame = [&] {
        if (watch) watch->BeforeFrame();
        if (player) player->BeforeFrame();
        if (replay) replay->BeforeFrame();
        if (commentary) commentary->AfterFrame();
        if (attempt) attempt->AfterFrame();
    };
    HeadlessRunner runner(engine, out);
    int status = runner.Run(run);
    if (recording) {
        if (const std::string problem = recording->End(runner.framesRun()); !problem.empty()) {
            err << "sectorclear: the recording " << options.record.string() << " " << problem << "\n";
            if (status == 0) status = 1;
        }
    }
    if (attempt) {
        if (const std::string problem = attempt->Write(options.attempt); !problem.empty()) {
            err << "sectorclear: " << problem << "\n";
            status = 1;
        }
    }
    if (player) {
        PrintAutoplaySummary(*player, out);
        if (const std::string why = hang->Hung(); !why.empty()) {
            err << "sectorclear: the game hung: " << why << "\n";
            if (status == 0) status = 3;
        }
    }
    return status;
}

int RunGame(const Options& options, const WindowLauncher& window, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = options.profile.empty() ? engine::DefaultProfilePath() : options.profile;
    std::optional<Scenario> scenario;
    if (!options.scenario.empty()) {
        std::string problem;
        scenario = Scenario::Load(options.scenario, problem);
        if (!scenario) {
            err << "sectorclear: " << problem << "\n";
            return 2;
        }
    }
    RecordingStart start;
    start.seed = options.seed;
    start.scene = options.chapter > 0 ? ChapterScene(options.chapter) : options.run.scene;
    start.chapter = options.chapter;
    start.level = options.chapter > 0 ? std::max(1, options.level) : 0;
    std::unique_ptr<InputReplay> replay;
    if (!options.replay.empty()) {
        std::string problem;
        replay = InputReplay::Load(options.replay, problem);
        if (!replay) {
            err << "sectorclear: " << problem << "\n";
            return 2;
        }
    }
    const bool windowed = !options.headless && window && DisplayPresent();
    if (!windowed) {
        if (replay) {
            start.clock = replay->start().clock;
            start.utcOffset = replay->start().utcOffset;
        } else {
            const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
            start.clock = now.time_since_epoch().count();
            start.utcOffset = engine::SystemClock().LocalOffset(now).count();
        }
    }
    std::unique_ptr<engine::SqliteSettingsStore> durable;
    try {
        durable = engine::SqliteSettingsStore::Open(file);
    } catch (const engine::SettingsStoreError& e) {
        err << "sectorclear: " << e.what() << "\n";
        return 1;
    }
    const ProfileValueTypes types = ProfileValueTypes::Check(durable->Entries());
    if (!types.refusal.empty()) {
        err << "sectorclear: profile store '" << file.string() << "': " << types.refusal << "; it was left untouched\n";
        return 1;
    }
    if (!durable->openProblem().empty())
        err << "sectorclear: " << durable->openProblem()
            << "; playing on: progress is kept in memory and saved once the disk has room\n";
    // Before the game writes anything: the recording and its replay look at the same moment.
    start.profile = ProfileFingerprint(durable->Entries());
    if (replay) {
        if (std::string why = replay->Mismatch(start); !why.empty()) {
            err << "sectorclear: cannot replay " << options.replay.string() << ": " << why << "\n";
            return 2;
        }
    }
    std::ofstream transcriptFile;
    if (!options.transcript.empty()) {
        std::error_code ignored;
        if (options.transcript.has_parent_path()) std::filesystem::create_directories(options.transcript.parent_path(), ignored);
        transcriptFile.open(options.transcript, std::ios::trunc);
        if (!transcriptFile) {
            err << "sectorclear: cannot write the transcript " << options.transcript << "\n";
            return 1;
        }
    }
    auto guard = std::make_unique<engine::FailSafeSettingsStore>(std::move(durable));
    engine::FailSafeSettingsStore& profile = *guard;
    PutValueTypesRight(profile, types, file, err);
    auto observed = std::make_unique<engine::ObservedSettingsStore>(std::move(guard));
    engine::ObservedSettingsStore& writes = *observed;
    engine::EngineOptions engineOptions;
    engineOptions.settings = std::move(observed);
    engineOptions.seed = options.seed;
    engineOptions.cacheFolder = engine::DefaultCacheDir();
    SteppedClock* steppedClock = nullptr;
    if (!windowed) {
        auto clock = std::make_unique<SteppedClock>(std::chrono::system_clock::time_point(std::chrono::seconds(start.clock)),
                                                    std::chrono::seconds(start.utcOffset));
        steppedClock = clock.get();
        engineOptions.clock = std::move(clock);
    }
    engine::Engine engine(std::move(engineOptions));
    if (steppedClock) steppedClock->Follow([&engine] { return engine.time().realTime(); });
    engine::Subscription clockJumps;
    if (options.clockJumpHours > 0 && steppedClock)
        clockJumps = JumpTheClockAfterEachResult(engine, *steppedClock, options.clockJumpHours);
    profile.SetReporter([&engine](const std::string& problem) { engine.log().Error(problem); });

    GameSetupOptions setup;
    setup.contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    setup.dataDir = options.profile.empty() ? engine::DefaultDataDir() : options.profile.parent_path();
    setup.serviceOverrides = options.serviceOverrides;
    setup.headless = options.headless;
    // Hints are for a person at the window; the bot and headless runs (and so their
    // recordings and replays) skip them unless asked.
    setup.firstTimeHints = options.hints || (windowed && !options.autoplay);
    if (std::string problem = SetUpGame(engine, setup); !problem.empty()) {
        err << "sectorclear: " << problem << "\n";
        return 1;
    }
    writes.SetObserver([&engine](const std::string& key, const std::optional<engine::ObservedSettingsStore::Value>& before,
                                 const engine::ObservedSettingsStore::Value& value) {
        engine::Journal& journal = engine.System<engine::Journal>();
        if (!journal.listening()) return;
        const auto field = [](const engine::ObservedSettingsStore::Value& v) -> engine::JournalEntry::Value {
            if (const auto* number = std::get_if<std::int32_t>(&v)) return std::int64_t{*number};
            return std::get<std::string>(v);
        };
        engine::JournalEntry entry(journal::kProfile);
        entry.Add("key", key).Add("value", field(value));
        if (before) entry.Add("before", field(*before));
        journal.Record(entry);
    });
    std::optional<Transcript> transcript;
    if (transcriptFile.is_open()) transcript.emplace(engine, transcriptFile);
    std::optional<InvariantChecks> checks;
    if (options.check) checks.emplace(engine);
    HeadlessOptions run = options.run;
    if (options.chapter > 0) {
        // Straight into a level, as the episode list would hand it over.
        game::PlayerProfile chosen(engine.settings());
        chosen.SetChapter(options.chapter - 1);
        chosen.SetLevelNo(options.level > 0 ? options.level - 1 : 0);
        run.scene = ChapterScene(options.chapter);
    }
    int status = 0;
    std::optional<RunSignals> signals;
    if (!windowed) signals.emplace();
    if (windowed) {
        WindowRequest request = options.window;
        request.scene = run.scene;
        request.contentDir = setup.contentDir;
        status = RunWindow(options, std::move(request), window, engine, out);
    } else if (!options.headless && !options.window.screenshot.empty()) {
        err << "sectorclear: --screenshot needs a window and a display (run it under xvfb-run where there is none)\n";
        return 1;
    } else if (scenario) {
        HeadlessRunner runner(engine, out);
        status = RunScenario(*scenario, runner, run, engine, out, steppedClock);
        runner.Finish();
    } else {
        if (!options.headless)
            err << (window ? "sectorclear: no display; running headless\n"
                           : "sectorclear: this build has no window; running headless\n");
        status = RunHeadless(options, run, start, replay.get(), engine, out, err);
    }
    if (checks) {
        for (const std::string& problem : checks->Finish()) err << "sectorclear: broken rule: " << problem << "\n";
        if (!checks->problems().empty() && status == 0) status = 1;
    }
    if (transcript) status = FinishTranscript(*transcript, transcriptFile, options.transcript, status, err);
    SaveWhatIsPending(profile, err);
    if (signals) status = StoppedBySignal(engine, status, err);
    if (!windowed && !out) {
        err << "sectorclear: the run's output could not be written (its reader quit?), so the run stopped there\n";
        if (status == 0) status = 1;
    }
    return status;
}

// ---- --version and --help ----

std::string VersionText() {
    return fmt::format("sectorclear {}\ncontent: {}", SC_GAME_VERSION, std::filesystem::absolute(DefaultContentDir()).string());
}

// Every option in a group of what it is for; ones a later change adds without a group
// show under "Other".
void GroupOptions(CLI::App& cli) {
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"Playing", {"--profile", "--chapter", "--level", "--scene", "--content", "--seed", "--service", "--hints", "--watch"}},
        {"Window", {"--fullscreen", "--debug-view", "--screenshot", "--after"}},
        {"Headless runs",
         {"--headless", "--seconds", "--frames", "--speed", "--scenario", "--record", "--replay", "--clock-jump", "--check",
          "--transcript"}},
        {"The bot", {"--autoplay", "--skill", "--chapters", "--hang-seconds", "--hold-fire", "--commentary", "--attempt"}},
    };
    for (CLI::Option* option : cli.get_options()) {
        if (option != cli.get_help_ptr() && option->get_name() != "--version") option->group("Other");
    }
    for (const auto& [group, names] : groups) {
        for (const char* name : names) {
            if (CLI::Option* option = cli.get_option_no_throw(name)) option->group(group);
        }
    }
}

const char* HelpExamples() {
    return R"(Examples:
  sectorclear                                   play in a window (the menu, after the start-up screen)
  sectorclear --chapter 1 --level 3             straight into level 3 of chapter 1
  sectorclear --fullscreen                      play full screen (F11 switches)
  sectorclear --headless --autoplay --seconds 600 --transcript run.jsonl
                                                the bot plays ten minutes without a window
  sectorclear --headless --scenario tests/scenarios/first-run.scenario
                                                run a scenario script; exit 0 when it held
  sectorclear --screenshot shot.png --after 2   save a picture of the window after 2 s, then quit
  sectorclear validate                          check every content file
  sectorclear map GameplayChapter01 --all maps  draw every level of chapter 1 into maps/
  sectorclear balance --levels 2 --seeds 5      how chapter 2 plays for a novice, an average player, an expert

Keys, controller and settings: see the README, or the SETTINGS screen in the game.)";
}

void AddHelpAndVersion(CLI::App& cli) {
    cli.set_version_flag(
        "--version", [] { return VersionText(); }, "Print the version and the content folder in use, then exit");
    GroupOptions(cli);
    cli.footer(HelpExamples());
}

}  // namespace

int RunProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err, WindowLauncher window) {
    CLI::App cli{"Sector Clear, a third-person shooter"};
    Options options;
    cli.add_flag("--headless", options.headless, "Run without a window, printing the debug log");
    cli.add_option("--profile", options.profile, "The profile store file (default: the XDG data folder)")->check(CheckNotEmpty);
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers (0 to 2^64-1)")->check(CheckSeed);
    cli.add_option("--seconds", options.run.seconds, "Headless: seconds of play to run")->check(CheckSeconds);
    cli.add_option("--frames", options.run.frames, "Headless: frames to run")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
    std::string speed = "max";
    cli.add_option("--speed", speed, "Headless: times real time, or max (default)")->check(CheckSpeed);
    auto* scenarioOption = cli.add_option("--scenario", options.scenario,
                                          "Headless: run the steps of a scenario FILE; exit 0 only if every expectation held")
                               ->check(CheckNotEmpty);
    auto* autoplay =
        cli.add_flag("--autoplay", options.autoplay, "A bot plays the game through its buttons and the character's inputs");
    cli.add_flag("--watch", options.watch,
                 "Reload the scene in place whenever a content file changes; a change that does not validate is shown "
                 "and the last good version plays on");
    cli.add_flag("--hints", options.hints,
                 "Show the first-time hints of a new profile's first level in a bot or headless run too (a replay needs it "
                 "as its recording had it)");
    cli.add_flag("--commentary", options.commentary, "One line per event worth seeing instead of the debug log");
    cli.add_option("--skill", options.skill, "Autoplay: how well the bot plays: novice, average or expert (default)")
        ->check(CheckSkill);
    cli.add_option("--chapters", options.chapters, "Autoplay: the last chapter to play through (1 or 2; default 2)")
        ->check(CLI::Range(1, 2));
    cli.add_option("--hang-seconds", options.hangSeconds,
                   "Autoplay: end with status 3 after this many game seconds without progress (default 240)")
        ->check(NumberFrom(1, kMaxSeconds, "seconds"));
    cli.add_option("--hold-fire", options.holdFireSeconds,
                   "Autoplay: for this many game seconds of every level only walk, so the enemies bring the player down")
        ->check(NumberFrom(0, 24 * 3600, "seconds"));
    auto* clockJump =
        cli.add_option("--clock-jump", options.clockJumpHours,
                       "Headless: after each level's result the run's clock moves on HOURS, as for a player coming back later")
            ->check(NumberFrom(0, 24 * 366, "hours"));
    auto* record =
        cli.add_option("--record", options.record, "Headless: write every input, by frame, to FILE")->check(CheckNotEmpty);
    auto* replay =
        cli.add_option("--replay", options.replay, "Headless: feed the inputs of a --record FILE back (same --seed and start)")
            ->check(CheckNotEmpty)
            ->excludes(record);
    cli.add_flag("--check", options.check,
                 "Check the run's rules as it goes (supplies, stars, cash, rewards, results); exit 1 if one breaks");
    cli.add_option("--transcript", options.transcript, "Write the run's events as JSON lines to FILE")->check(CheckNotEmpty);
    auto* chapter =
        cli.add_option("--chapter", options.chapter, "Start in this chapter's level (1 or 2)")->check(CLI::Range(1, 2));
    cli.add_option("--level", options.level, "With --chapter: the level to start (1-based)")
        ->check(CLI::Range(1, 99))
        ->needs(chapter);
    cli.add_option("--scene", options.run.scene, "The scene to start in")->check(CheckNotEmpty);
    cli.add_option("--screenshot", options.window.screenshot, "Window: save a PNG of the window to FILE, then quit")
        ->check(CheckNotEmpty);
    cli.add_option("--after", options.window.screenshotAfter, "Window: seconds to play before --screenshot")
        ->check(NumberFrom(0, 3600, "seconds"));
    cli.add_flag("--fullscreen", options.window.fullscreen, "Window: start full screen (F11 switches)");
    cli.add_flag("--debug-view", options.window.debugView, "Window: start with the debug view open (F1)");
    cli.add_option("--content", options.contentDir, "The content folder (default: the project's content/)")->check(CheckNotEmpty);
    cli.add_option("--service", options.serviceOverrides,
                   "Override a service setting, e.g. primary.loadSuccessRate=0.5 (repeatable)");

    // One attempt of `balance`, which runs each one as a program of its own.
    cli.add_option("--attempt", options.attempt,
                   "Autoplay: end at the level's first result and write how it went to FILE (what balance runs)")
        ->check(CheckNotEmpty)
        ->needs(autoplay)
        ->needs(chapter);
    BalanceOptions balance;
    CLI::App* balanceCommand = AddBalanceCommand(cli, balance);

    MapOptions map;
    CLI::App* mapCommand = cli.add_subcommand("map", "Write top-down pictures of a gameplay scene's levels");
    mapCommand->add_option("SCENE", map.scene, "The gameplay scene, e.g. GameplayChapter01")->required()->check(CheckNotEmpty);
    mapCommand->add_option("--level", map.level, "The level to draw (1-based)")->check(CLI::Range(1, 99));
    mapCommand->add_option("-o,--output", map.output, "The PNG file (default: SCENE-level-N.png)")->check(CheckNotEmpty);
    mapCommand->add_option("--all", map.allFolder, "Draw every level into this folder instead")->check(CheckNotEmpty);
    mapCommand->add_option("--content", map.contentDir, "The content folder (default: the project's content/)")
        ->check(CheckNotEmpty);

    std::filesystem::path validateDir;
    CLI::App* validate = cli.add_subcommand("validate", "Check every scene and template file and exit");
    validate->add_option("CONTENT_DIR", validateDir, "The content folder (default: the project's content/)")
        ->check(CheckNotEmpty);
    bool types = false;
    validate->add_flag("--types", types, "Print the Markdown reference of every component type instead");

    AddHelpAndVersion(cli);
    replay->excludes(autoplay)->excludes(scenarioOption);
    record->excludes(scenarioOption);
    // A recording keeps no clock jumps, so its replay would see other dates.
    clockJump->excludes(record)->excludes(replay);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = cli.exit(e, out, err);  // prints the help or the problem
        return status == 0 ? 0 : 2;
    }
    if (*validate && types) return PrintComponentReference(out);
    if (*validate) return RunValidate(validateDir.empty() ? DefaultContentDir() : validateDir, out);
    if (*balanceCommand) {
        if (balance.contentDir.empty()) balance.contentDir = DefaultContentDir();
        return RunBalance(balance, out, err);
    }
    if (*mapCommand) {
        if (map.contentDir.empty()) map.contentDir = DefaultContentDir();
        if (std::string problem = CheckMapOutputs(map); !problem.empty()) {
            err << "sectorclear: " << problem << "\n";
            return 2;
        }
        return RunMap(map, out, err);
    }
    if (speed != "max") options.run.speed = std::stod(speed);
    if (const std::string problem = CheckLevelInChapter(options.contentDir.empty() ? DefaultContentDir() : options.contentDir,
                                                        options.chapter, options.level);
        !problem.empty()) {
        err << "sectorclear: " << problem << "\n";
        return 2;
    }
    if (options.autoplay && options.chapter > options.chapters) {
        err << fmt::format("sectorclear: --chapter {} starts past --chapters {}: the bot would have nothing to play\n",
                           options.chapter, options.chapters);
        return 2;
    }
    // A bad override is a bad command line: refused before the profile is opened or created.
    for (const std::string& assignment : options.serviceOverrides) {
        try {
            services::ServicesConfig().ApplyOverride(assignment);
        } catch (const services::ServicesConfigError& e) {
            err << "sectorclear: " << e.what() << "\n";
            return 2;
        }
    }
    try {
        if (std::string problem = CheckRunOutputs(options); !problem.empty()) {
            err << "sectorclear: " << problem << "\n";
            return 2;
        }
        return RunGame(options, window, out, err);
    } catch (const engine::SettingsStoreError& e) {
        // Writes are guarded; this is a read or an open failing mid-run.
        err << "sectorclear: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
