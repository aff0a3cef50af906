#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace app {

namespace {
constexpr double kDefaultSeconds = 5.0;
}

int HeadlessRunner::Run(const HeadlessOptions& options) {
    engine::Log& log = engine_.log();
    log.SetKeepLines(false);  // a long run streams its transcript instead of holding it
    log.SetSink([this](const engine::LogLine& line) {
        out_ << fmt::format("[{:>6} {:8.3f}s] {}: {}\n", engine_.time().frame(), engine_.time().realTime(),
                            engine::ToString(line.level), line.text);
    });
    if (!engine_.scenes().Exists(options.scene)) {
        out_ << "no scene named \"" << options.scene << "\"\n";
        log.SetSink(nullptr);
        return 2;
    }
    engine_.scenes().Load(options.scene);
    std::int64_t framesRun = 0;
    do {
        engine_.Step(options.frameSeconds);
        ++framesRun;
        // A refused start scene leaves nothing to run: say so, so a script can tell.
        if (framesRun == 1 && engine_.scenes().activeSceneName() != options.scene) {
            out_ << "cannot start: " << engine_.scenes().lastFailure() << "\n";
            log.SetSink(nullptr);
            return 1;
        }
        Pace(options, framesRun);
    } while (!Done(options, framesRun));
    out_ << fmt::format("ran {} frames, {:.2f}s of real time, {:.2f}s of game time\n", engine_.time().frame(),
                        engine_.time().realTime(), engine_.time().gameTime());
    log.SetSink(nullptr);
    return 0;
}

bool HeadlessRunner::Done(const HeadlessOptions& options, std::int64_t framesRun) const {
    if (options.frames && framesRun >= *options.frames) return true;
    const bool unlimited = !options.frames && !options.seconds;
    const double seconds = unlimited ? kDefaultSeconds : options.seconds.value_or(0);
    if (seconds > 0 && framesRun * static_cast<double>(options.frameSeconds) >= seconds - 1e-9) return true;
    return false;
}

// At a set speed each frame ends no earlier than its share of real time; behind, it runs on.
void HeadlessRunner::Pace(const HeadlessOptions& options, std::int64_t framesRun) {
    if (options.speed <= 0) return;
    if (framesRun == 1) started_ = std::chrono::steady_clock::now();
    const auto due = started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                                 framesRun * static_cast<double>(options.frameSeconds) / options.speed));
    std::this_thread::sleep_until(due);
}

}  // namespace app
