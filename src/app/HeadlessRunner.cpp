#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <thread>

#include "app/JournalKinds.h"
#include "engine/core/Engine.h"
#include "engine/rendering/ParticleWorld.h"
#include "app/RunSignals.h"
#include "engine/core/Journal.h"

namespace app {

namespace {
constexpr double kDefaultSeconds = 5.0;
// A player that never finishes (a level it cannot win) still ends: four hours of play.
constexpr std::int64_t kMaxPlayerFrames = std::int64_t{60} * 3600 * 4;
}  // namespace

HeadlessRunner::HeadlessRunner(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    engine_.scenes().SetSteadyLoads(true);  // the same inputs at the same frames, the same run
    // Nothing draws a headless run: particles would be made and moved for no one. They draw
    // their own random numbers and touch nothing, so the run plays the same without them.
    auto& particles = engine_.System<engine::ParticleWorld>();
    particlesWere_ = particles.enabled();
    particles.SetEnabled(false);
    engine::Log& log = engine_.log();
    log.SetKeepLines(false);  // a long run streams its transcript instead of holding it
    log.SetSink([this](const engine::LogLine& line) {
        if (options_.printLog)
            out_ << fmt::format("[{:>6} {:8.3f}s] {}: {}\n", engine_.time().frame(), engine_.time().realTime(),
                                engine::ToString(line.level), line.text);
        engine_.System<engine::Journal>().Record(
            journal::kLog, [&](engine::JournalEntry& e) { e.Add("level", engine::ToString(line.level)).Add("text", line.text); });
    });
}

HeadlessRunner::~HeadlessRunner() {
    engine_.log().SetSink(nullptr);
    engine_.scenes().SetSteadyLoads(false);
    engine_.System<engine::ParticleWorld>().SetEnabled(particlesWere_);
}

int HeadlessRunner::Run(const HeadlessOptions& options) {
    if (const int status = Start(options); status != 0) return status;
    while (!Done()) {
        if (options_.beforeFrame) options_.beforeFrame();
        Frame();
    }
    Finish();
    return 0;
}

int HeadlessRunner::Start(const HeadlessOptions& options) {
    options_ = options;
    if (!engine_.scenes().Exists(options.scene)) {
        out_ << "no scene named \"" << options.scene << "\"\n";
        return 2;
    }
    engine_.scenes().Load(options.scene);
    started_ = std::chrono::steady_clock::now();
    Frame();
    // A refused start scene leaves nothing to run: say so, so a script can tell.
    if (engine_.scenes().activeSceneName() != options.scene) {
        out_ << "cannot start: " << engine_.scenes().lastFailure() << "\n";
        return 1;
    }
    return 0;
}

void HeadlessRunner::Frame() {
    engine_.Step(options_.frameSeconds);
    ++framesRun_;
    Pace();
}

void HeadlessRunner::Finish() {
    out_ << fmt::format("ran {} frames, {:.2f}s of real time, {:.2f}s of game time\n", engine_.time().frame(),
                        engine_.time().realTime(), engine_.time().gameTime());
}

bool HeadlessRunner::Stopped() const { return RunSignals::Requested() != 0 || !out_; }

bool HeadlessRunner::Done() const {
    if (Stopped()) return true;
    if (options_.frames && framesRun_ >= *options_.frames) return true;
    if (options_.finished && (options_.finished() || framesRun_ >= kMaxPlayerFrames)) return true;
    // A player runs until it is done; a watched run for a few seconds.
    const bool unlimited = !options_.frames && !options_.seconds && !options_.finished;
    const double seconds = unlimited ? kDefaultSeconds : options_.seconds.value_or(0);
    return seconds > 0 && framesRun_ * static_cast<double>(options_.frameSeconds) >= seconds - 1e-9;
}

// At a set speed each frame ends no earlier than its share of real time; behind, it runs on.
void HeadlessRunner::Pace() {
    if (options_.speed <= 0) return;
    const auto due = started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                                    framesRun_ * static_cast<double>(options_.frameSeconds) / options_.speed));
    std::this_thread::sleep_until(due);
}

}  // namespace app
