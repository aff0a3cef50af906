/*
 * Journal entries that count as progress restart a stopwatch on real time, and Hung() only
 * compares its reading with the limit, so it can be polled freely.
 */
#include "app/bot/HangWatch.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace app {

namespace {
bool IsProgress(const std::string& kind) {
    return kind == "scene" || kind == "level start" || kind == "checkpoint" || kind == "kill" || kind == "level complete" ||
           kind == "level fail";
}
}  // namespace

HangWatch::HangWatch(engine::Engine& engine, double seconds) : engine_(engine), seconds_(seconds) {
    // Counting starts here, so a run with no progress at all is reported too.
    lastProgress_ = engine_.time().realTime();
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Hear(e); });
}

HangWatch::~HangWatch() {
    // The listener captures this, so it must not outlive the watch.
    if (auto* journal = engine_.FindSystem<engine::Journal>()) journal->StopListening(listener_);
}

void HangWatch::Hear(const engine::JournalEntry& entry) {
    if (!IsProgress(entry.kind)) return;
    lastProgress_ = engine_.time().realTime();
    // Stored first, since the next line builds its text from it.
    if (entry.kind == "scene") scene_ = entry.Text("name");
    lastEvent_ = entry.kind == "scene" ? "scene " + scene_ : fmt::format("{} at frame {}", entry.kind, engine_.time().frame());
}

std::string HangWatch::Hung() const {
    const double still = engine_.time().realTime() - lastProgress_;
    // With a limit of 60, 59.9 seconds still gives an empty string and 60 gives the message.
    if (still < seconds_) return {};
    return fmt::format("no progress for {:.0f} game seconds in scene {} (last: {})", still, scene_.empty() ? "?" : scene_,
                       lastEvent_);
}

}  // namespace app
