#include "app/PlayModes.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Commentary.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "app/bot/Autoplay.h"
#include "app/bot/HangWatch.h"

namespace app {

namespace {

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
    if (options.record.empty()) return nullptr;
    std::string problem;
    std::unique_ptr<InputRecording> recording = InputRecording::Open(options.record, start, engine, problem);
    if (!recording) {
        err << "sectorclear: " << problem << "\n";
        status = 1;
    }
    return recording;
}

}  // namespace

int PlayInWindow(const ProgramOptions& options, WindowRequest request, const WindowLauncher& window, engine::Engine& engine,
                 std::ostream& out) {
    std::optional<Autoplay> player;
    std::optional<Commentary> commentary;
    if (options.commentary) {
        commentary.emplace(engine, out);
        request.printLog = false;
    }
    if (options.autoplay) player.emplace(engine, options.seed, options.FirstChapter(), options.chapters);
    if (player || commentary) {
        request.beforeFrame = [&] {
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
    if (status != 0) return status;
    std::optional<Autoplay> player;
    std::optional<HangWatch> hang;
    std::optional<Commentary> commentary;
    if (options.commentary) {
        commentary.emplace(engine, out);
        run.printLog = false;
    }
    if (options.autoplay) {
        player.emplace(engine, options.seed, options.FirstChapter(), options.chapters);
        player->HoldFireAtLevelStart(options.holdFireSeconds);
        if (recording) player->RecordInto(*recording);
        hang.emplace(engine, options.hangSeconds);
        run.finished = [&] { return player->finished() || !hang->Hung().empty(); };
    }
    if (replay) {
        replay->Attach(engine);
        run.frames = replay->frames();
    }
    run.beforeFrame = [&] {
        if (player) player->BeforeFrame();
        if (replay) replay->BeforeFrame();
        if (commentary) commentary->AfterFrame();
    };
    HeadlessRunner runner(engine, out);
    status = runner.Run(run);
    if (recording) {
        if (const std::string problem = recording->End(runner.framesRun()); !problem.empty()) {
            err << "sectorclear: the recording " << options.record.string() << " " << problem << "\n";
            if (status == 0) status = 1;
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

}  // namespace app
