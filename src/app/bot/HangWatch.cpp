/*
 * Keeps the real time of the latest journal entry that counts as progress and compares it with the
 * current time when asked. Entries arrive through the Journal subscription, while Hung() raises
 * nothing by itself and has to be polled.
 */
#include "app/bot/HangWatch.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/JournalKinds.h"
#include "game/JournalKinds.h"

namespace app {

namespace {
bool IsProgress(engine::JournalKind kind) {
    return kind == engine::journal::kScene || kind == game::journal::kLevelStart || kind == game::journal::kCheckpoint ||
           kind == game::journal::kKill || kind == game::journal::kLevelComplete || kind == game::journal::kLevelFail;
}
}  // namespace

HangWatch::HangWatch(engine::Engine& engine, double seconds) : engine_(engine), seconds_(seconds) {
    // Counting starts at construction, so a game that never journals any progress is reported too.
    lastProgress_ = engine_.time().realTime();
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Hear(e); });
}

HangWatch::~HangWatch() = default;

void HangWatch::Hear(const engine::JournalEntry& entry) {
    if (!IsProgress(entry.kind)) return;
    lastProgress_ = engine_.time().realTime();
    const bool scene = entry.kind == engine::journal::kScene;
    // Stored before lastEvent_ is built, which reads the new name from it.
    if (scene) scene_ = entry.Text("name");
    lastEvent_ = scene ? "scene " + scene_ : fmt::format("{} at frame {}", entry.kind.name(), engine_.time().frame());
}

std::string HangWatch::Hung() const {
    const double still = engine_.time().realTime() - lastProgress_;
    // With a limit of 60, 59.9 still gives the empty string and exactly 60 a report.
    if (still < seconds_) return {};
    // The scene shows as "?" until a named scene entry has been heard.
    return fmt::format("no progress for {:.0f} game seconds in scene {} (last: {})", still, scene_.empty() ? "?" : scene_,
                       lastEvent_);
}

}  // namespace app
