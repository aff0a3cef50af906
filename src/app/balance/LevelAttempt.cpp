/*
 * Two sources fill one result: journal entries add damage, deaths, revives and the outcome, while
 * the step after each frame reads the star limit and play time. The listener depends on that step
 * for the player's name, and passes over damage until it is known. The outcome and the time close
 * separately, through result_.finished and timed_, so either may come first.
 */
#include "app/balance/LevelAttempt.h"

#include <fstream>
#include <variant>

#include "app/bot/PlayerSeat.h"
#include "engine/core/Engine.h"
#include "game/JournalKinds.h"
#include "game/level/GameManager.h"
#include "kit/JournalKinds.h"
#include "kit/character/CharacterInput.h"

namespace app {

LevelAttempt::LevelAttempt(engine::Engine& engine, AttemptResult start) : engine_(engine), result_(std::move(start)) {
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Hear(e); });
}

LevelAttempt::~LevelAttempt() = default;

void LevelAttempt::Hear(const engine::JournalEntry& e) {
    // The first result stands: later damage, revives or a second result change nothing.
    if (result_.finished) return;
    if (e.kind == kit::journal::kDamage && !player_.empty() && e.Text("target") == player_) {
        const auto* amount = e.Find("amount");
        const auto* health = e.Find("health");
        if (amount && std::holds_alternative<double>(*amount)) result_.damage += std::get<double>(*amount);
        // Counted per entry that leaves health at or below zero, so a revived player can add
        // several.
        if (health && std::holds_alternative<double>(*health) && std::get<double>(*health) <= 0) ++result_.deaths;
    } else if (e.kind == game::journal::kRewardGranted && e.Text("for") == "revive") {
        ++result_.revives;
    } else if (e.kind == game::journal::kLevelComplete) {
        result_.finished = true;
        result_.won = true;
        result_.stars = static_cast<int>(e.Int("stars"));
    } else if (e.kind == game::journal::kLevelFail) {
        result_.finished = true;
    }
}

void LevelAttempt::AfterFrame() {
    if (player_.empty()) {
        if (const kit::CharacterInput* seat = PlayerSeat()) player_ = seat->object().name();
    }
    const game::GameManager* manager = game::GameManager::instance.get();
    if (!manager || timed_) return;
    const int level = game::GameManager::levelNo(engine_);
    // Levels index from zero: with ten limits, 9 is read and 10 keeps the previous value.
    if (level >= 0 && static_cast<std::size_t>(level) < manager->results().LevelTimeForStar3.size())
        result_.starLimit = manager->results().LevelTimeForStar3[static_cast<std::size_t>(level)];
    result_.seconds = manager->playTime();
    // The clock runs on under the results; the time that counts is the one they began at.
    timed_ = manager->resultsStarted();
}

std::string LevelAttempt::Write(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return "cannot write " + file.string();
    out << result_.ToJson() << '\n';
    // Flushing first makes a failed write of buffered text show in the check below.
    out.flush();
    return out ? std::string() : "cannot write " + file.string();
}

}  // namespace app
