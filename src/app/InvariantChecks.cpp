/*
 * Listens to the engine's journal for a whole run and collects a text for each broken rule. Hear
 * keeps running totals and flags, and judges ad rewards and level results at once; supplies wait
 * for the end of their frame and cash for the end of the run. There is no signal for a frame's
 * end: the first entry of a new frame closes the one before, and Finish closes the last, so it
 * must be called for the checks to be complete.
 */
#include "app/InvariantChecks.h"

#include <fmt/format.h>

#include "app/JournalKinds.h"
#include "engine/core/Engine.h"
#include "game/JournalKinds.h"
#include "game/profile/PlayerProfile.h"
#include "services/core/JournalKinds.h"

namespace app {

namespace {
bool IsSupply(const std::string& key) { return key == "Grenades" || key == "AmmoRefill" || key == "HealthKits"; }
bool IsStars(const std::string& key) {
    return key.starts_with("LevelNo") && key.ends_with("Stars") && key.find("Chapter") != std::string::npos;
}
}  // namespace

InvariantChecks::InvariantChecks(engine::Engine& engine) : engine_(engine) {
    // Read before listening starts, so a credit heard later is not already part of this sum.
    startingCash_ = game::PlayerProfile(engine_.settings()).TotalCash();
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Hear(e); });
}

InvariantChecks::~InvariantChecks() = default;

void InvariantChecks::Break(const std::string& why) {
    problems_.push_back(fmt::format("frame {}: {}", engine_.time().frame(), why));
}

void InvariantChecks::Hear(const engine::JournalEntry& entry) {
    // frame_ still names the old frame while EndFrame reports on it, so it is updated afterwards.
    // It starts at -1, and the first close finds no supplies.
    if (engine_.time().frame() != frame_) {
        EndFrame();
        frame_ = engine_.time().frame();
    }
    const engine::JournalKind kind = entry.kind;
    if (kind == journal::kProfile) {
        HearProfile(entry);
    } else if (kind == game::journal::kCashCredit) {
        credits_ += entry.Int("amount");
    } else if (kind == game::journal::kPurchase) {
        purchases_ += entry.Int("price");
    } else if (kind == services::journal::kRewardedAdCompleted) {
        ++completedViews_;
    } else if (kind == game::journal::kRewardGranted) {
        // Counts are compared over the whole run: two completed views allow two grants, however
        // they are spaced.
        if (++grants_ > completedViews_)
            Break(fmt::format("a reward granted without a completed view ({} grants, {} completed views)", grants_,
                              completedViews_));
    } else if (kind == game::journal::kLevelStart) {
        levelOpen_ = true;
    } else if (kind == game::journal::kLevelComplete || kind == game::journal::kLevelFail) {
        if (!levelOpen_) Break(fmt::format("a {} without a level start, or a second result for one start", kind.name()));
        // Closed after either result, so a second one for the same start is reported.
        levelOpen_ = false;
    }
}

void InvariantChecks::HearProfile(const engine::JournalEntry& entry) {
    const std::string key = entry.Text("key");
    if (IsSupply(key)) {
        // A later write in the same frame replaces the earlier one: -1 and then 0 leaves 0, which
        // passes.
        supplies_[key] = entry.Int("value");
    } else if (IsStars(key) && entry.Find("before") && entry.Int("value") < entry.Int("before")) {
        Break(fmt::format("{} went down from {} to {}", key, entry.Int("before"), entry.Int("value")));
    }
}

// A supply may dip below 0 inside a frame (a throw asked for with none left) but the
// refresh that follows stores 0: what counts is the value at the frame's end.
void InvariantChecks::EndFrame() {
    for (const auto& [key, value] : supplies_) {
        if (value < 0) problems_.push_back(fmt::format("frame {}: {} is {} at the end of the frame", frame_, key, value));
    }
    supplies_.clear();
}

const std::vector<std::string>& InvariantChecks::Finish() {
    // A second call returns the same list without adding the cash problem again.
    if (finished_) return problems_;
    finished_ = true;
    EndFrame();
    const std::int64_t cash = game::PlayerProfile(engine_.settings()).TotalCash();
    const std::int64_t expected = startingCash_ + credits_ - purchases_;
    if (cash != expected)
        Break(fmt::format("the cash is {}, but {} at the start + {} credited - {} spent is {}", cash, startingCash_, credits_,
                          purchases_, expected));
    return problems_;
}

}  // namespace app
