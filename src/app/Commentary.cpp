/*
 * Turns journal entries into lines of text on a stream, stamped with the engine's real time. The
 * constructor subscribes Hear, which words each line by the entry's kind and passes over kinds it
 * does not know. Hear also keeps the tallies that AfterFrame prints when progress is due.
 */
#include "app/Commentary.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/JournalKinds.h"
#include "game/JournalKinds.h"

namespace app {

namespace {
// nextProgress_ starts at the same 30 in the header; change both together, or the first interval
// differs from the rest.
constexpr double kProgressEverySeconds = 30;
}

Commentary::Commentary(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Hear(e); });
}

Commentary::~Commentary() = default;

void Commentary::Hear(const engine::JournalEntry& e) {
    const std::string at = fmt::format("[{:7.1f}s]", engine_.time().realTime());
    if (e.kind == engine::journal::kScene) {
        out_ << fmt::format("{} scene {}\n", at, e.Text("name"));
    } else if (e.kind == game::journal::kLevelStart) {
        // The journal counts chapters and levels from 0: chapter 0, level 2 prints as "chapter 1
        // level 3".
        out_ << fmt::format("{} chapter {} level {} started\n", at, e.Int("chapter") + 1, e.Int("level") + 1);
    } else if (e.kind == game::journal::kCheckpoint) {
        out_ << fmt::format("{}   checkpoint {}: {} to clear\n", at, e.Text("name"), e.Int("quota"));
    } else if (e.kind == game::journal::kKill) {
        // Runs on across levels, unlike the entry's own count, which is measured against a quota.
        ++kills_;
        out_ << fmt::format("{}   kill {}/{}\n", at, e.Int("count"), e.Int("quota"));
    } else if (e.kind == game::journal::kLevelComplete) {
        ++won_;
        out_ << fmt::format("{} chapter {} level {} WON: {} star{}, {} cash\n", at, e.Int("chapter") + 1, e.Int("level") + 1,
                            e.Int("stars"), e.Int("stars") == 1 ? "" : "s", e.Int("cash"));
    } else if (e.kind == game::journal::kLevelFail) {
        ++lost_;
        out_ << fmt::format("{} chapter {} level {} lost\n", at, e.Int("chapter") + 1, e.Int("level") + 1);
    }
}

void Commentary::AfterFrame() {
    if (engine_.time().realTime() < nextProgress_) return;
    // Steps from the due time, not from now: a line due at 30 and printed at 30.4 is followed by
    // one at 60.
    nextProgress_ += kProgressEverySeconds;
    out_ << fmt::format("[{:7.1f}s] progress: {} won, {} lost, {} kills\n", engine_.time().realTime(), won_, lost_, kills_);
}

}  // namespace app
