/*
 * Runs a prepared game in a window or headless, and ties the optional participants to it through a
 * hook called before each frame. PlayInWindow holds its participants as locals, while PlayHeadless
 * leaves them to HeadlessCompany: constructing it attaches them, Join sets up the run and Finish
 * turns their outcome into the exit status. A recording is opened before the company is built and
 * ended once the run is over, before Finish is called.
 */
#include "app/PlayModes.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Commentary.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "app/balance/LevelAttempt.h"
#include "app/bot/Autoplay.h"
#include "app/bot/HangWatch.h"
#include "app/bot/PilotSkill.h"
#include "app/watch/ContentWatch.h"

namespace app {

namespace {

// The line on revives appears only if at least one offer was answered.
void PrintAutoplaySummary(const Autoplay& player, std::ostream& out) {
    out << fmt::format("autoplay: {} level{} won, {} lost, {}\n", player.levelsWon(), player.levelsWon() == 1 ? "" : "s",
                       player.levelsLost(), player.finished() ? "every episode won" : "stopped before the end");
    if (player.revivesWatched() + player.revivesDeclined() > 0)
        out << fmt::format("autoplay: revive offers: {} watched, {} declined\n", player.revivesWatched(),
                           player.revivesDeclined());
}

// The recording --record asks for; null with `status` 1 when it cannot be written.
std::unique_ptr<InputRecording> OpenRecording(const ProgramOptions& options, const RecordingStart& start, engine::Engine& engine,
                                              std::ostream& err, int& status) {
    // Null has two meanings here: no recording was asked for, with `status` left as it was, or
    // opening failed, with `status` 1. The caller must look at `status` to tell them apart.
    if (options.record.empty()) return nullptr;
    std::string problem;
    std::unique_ptr<InputRecording> recording = InputRecording::Open(options.record, start, engine, problem);
    if (!recording) {
        err << "sectorclear: " << problem << "\n";
        status = 1;
    }
    return recording;
}

AttemptResult AttemptFor(const ProgramOptions& options) {
    AttemptResult start;
    start.chapter = options.chapter;
    // A level below 1 counts as the first, so 0 becomes 1.
    start.level = std::max(1, options.level);
    start.skill = options.skill;
    start.seed = static_cast<int>(options.seed);
    return start;
}

// Who takes part in a headless run besides the game: the bot with its watch for a hung
// game, the commentary, a balance attempt, the replay and the content watch, in the order
// they join, which is the order they hear the game in.
class HeadlessCompany {
public:
    HeadlessCompany(const ProgramOptions& options, InputReplay* replay, InputRecording* recording, engine::Engine& engine,
                    std::ostream& out)
        : options_(options), replay_(replay) {
        if (options.commentary) commentary_.emplace(engine, out);
        if (options.autoplay) {
            player_.emplace(engine, options.seed, options.FirstChapter(), options.chapters);
            // The result of Named is dereferenced unchecked, so options.skill must be a known name
            // by now.
            player_->UseSkill(*PilotSkill::Named(options.skill));
            player_->HoldFireAtLevelStart(options.holdFireSeconds);
            if (recording) player_->RecordInto(*recording);
            // The hang watch is made only together with the bot, so wherever player_ is set, hang_
            // is too.
            hang_.emplace(engine, options.hangSeconds);
        }
        if (!options.attempt.empty()) attempt_.emplace(engine, AttemptFor(options));
        if (replay) replay->Attach(engine);
        if (options.watch) watch_.emplace(engine, options.ContentFolder());
    }

    // What the run stops for and does before each frame.
    void Join(HeadlessOptions& run) {
        if (commentary_) run.printLog = false;
        // The hooks capture `this`, so the company must stay where it is and outlive the run.
        if (player_) run.finished = [this] { return player_->finished() || !hang_->Hung().empty(); };
        // This replaces the condition set just above and repeats its terms, so a finished bot or a
        // hung game still ends an attempt. It reads player_ and hang_, so an attempt has to come
        // with autoplay.
        if (attempt_) run.finished = [this] { return attempt_->finished() || player_->finished() || !hang_->Hung().empty(); };
        // A replay sets the length of the run to its own number of frames.
        if (replay_) run.frames = replay_->frames();
        // The bot and the replay act ahead of the coming frame. The AfterFrame calls share this
        // hook and come last.
        run.beforeFrame = [this] {
            if (watch_) watch_->BeforeFrame();
            if (player_) player_->BeforeFrame();
            if (replay_) replay_->BeforeFrame();
            if (commentary_) commentary_->AfterFrame();
            if (attempt_) attempt_->AfterFrame();
        };
    }

    // The attempt's result written, the bot's summary; status 3 when the game hung.
    int Finish(int status, std::ostream& out, std::ostream& err) {
        if (attempt_) {
            if (const std::string problem = attempt_->Write(options_.attempt); !problem.empty()) {
                err << "sectorclear: " << problem << "\n";
                // A result that could not be written sets 1 whatever the status was.
                status = 1;
            }
        }
        if (player_) {
            PrintAutoplaySummary(*player_, out);
            if (const std::string why = hang_->Hung(); !why.empty()) {
                err << "sectorclear: the game hung: " << why << "\n";
                // A hang gives 3 only if nothing failed before: when the attempt could not be
                // written either, both messages appear and the status stays 1.
                if (status == 0) status = 3;
            }
        }
        return status;
    }

private:
    // Kept by reference, so the options must outlive the company.
    const ProgramOptions& options_;
    InputReplay* replay_;
    std::optional<Autoplay> player_;
    std::optional<HangWatch> hang_;
    std::optional<Commentary> commentary_;
    std::optional<LevelAttempt> attempt_;
    std::optional<ContentWatch> watch_;
};

}  // namespace

int PlayInWindow(const ProgramOptions& options, WindowRequest request, const WindowLauncher& window, engine::Engine& engine,
                 std::ostream& out) {
    std::optional<Autoplay> player;
    std::optional<Commentary> commentary;
    if (options.commentary) {
        commentary.emplace(engine, out);
        // `request` is this function's own copy, so the caller's keeps its setting.
        request.printLog = false;
    }
    if (options.autoplay) {
        player.emplace(engine, options.seed, options.FirstChapter(), options.chapters);
        player->UseSkill(*PilotSkill::Named(options.skill));
    }
    std::optional<ContentWatch> watch;
    if (options.watch) watch.emplace(engine, options.ContentFolder());
    // With nobody taking part, the request keeps the hook it came with.
    if (player || commentary || watch) {
        // The hook refers to the locals above, so it must not be called after this function
        // returns.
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

int PlayHeadless(const ProgramOptions& options, HeadlessOptions run, const RecordingStart& start, InputReplay* replay,
                 engine::Engine& engine, std::ostream& out, std::ostream& err) {
    int status = 0;
    const std::unique_ptr<InputRecording> recording = OpenRecording(options, start, engine, err, status);
    // A recording that cannot be opened ends things here, before a single frame is played.
    if (status != 0) return status;
    // The bot may hold a reference to the recording, which is declared first and so is destroyed
    // after the company.
    HeadlessCompany company(options, replay, recording.get(), engine, out);
    company.Join(run);
    HeadlessRunner runner(engine, out);
    status = runner.Run(run);
    if (recording) {
        // The recording is closed with the number of frames really run, which is known only now.
        if (const std::string problem = recording->End(runner.framesRun()); !problem.empty()) {
            err << "sectorclear: the recording " << options.record.string() << " " << problem << "\n";
            // An earlier failure keeps its own status.
            if (status == 0) status = 1;
        }
    }
    return company.Finish(status, out, err);
}

}  // namespace app
