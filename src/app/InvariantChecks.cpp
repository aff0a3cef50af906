/*
 * Listens to the engine's journal and keeps running totals of what it hears, noting each broken
 * rule with its frame. Counts and level results are judged as their entries arrive, supplies when
 * the first entry of a later frame shows that the frame has ended, and cash only when the run is
 * closed. The closing call is therefore needed for the last frame's supplies and the cash rule.
 */
#include "app/InvariantChecks.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "game/profile/PlayerProfile.h"

namespace app {

namespace {
bool IsSupply(const std::string& key) { return key == "Grenades" || key == "AmmoRefill" || key == "HealthKits"; }
bool IsStars(const std::string& key) {
    return key.starts_with("LevelNo") && key.ends_with("Stars") && key.find("Chapter") != std::string::npos;
}
}  // namespace

InvariantChecks::InvariantChecks(engine::Engine& engine) : engine_(engine) {
    // Read before listening starts, so the credits and purchases heard later are measured from
    // this amount.
    startingCash_ = game::PlayerProfile(engine_.settings()).TotalCash();
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Hear(e); });
}

InvariantChecks::~InvariantChecks() {
    // The listener captures this object, so it has to be removed before the object goes.
    if (auto* journal = engine_.FindSystem<engine::Journal>()) journal->StopListening(listener_);
}

void InvariantChecks::Break(const std::string& why) {
    problems_.push_back(fmt::format("frame {}: {}", engine_.time().frame(), why));
}

void InvariantChecks::Hear(const engine::JournalEntry& entry) {
    if (engine_.time().frame() != frame_) {
        EndFrame();
        frame_ = engine_.time().frame();
    }
    const std::string& kind = entry.kind;
    if (kind == "profile") {
        HearProfile(entry);
    } else if (kind == "cash credit") {
        credits_ += entry.Int("amount");
    } else if (kind == "purchase") {
        purchases_ += entry.Int("price");
    } else if (kind == "rewarded ad completed") {
        ++completedViews_;
    } else if (kind == "reward granted") {
        // Counts the grant before comparing: with 1 completed view the first grant passes and the
        // second makes 2 > 1, which is reported.
        if (++grants_ > completedViews_)
            Break(fmt::format("a reward granted without a completed view ({} grants, {} completed views)", grants_,
                              completedViews_));
    } else if (kind == "level start") {
        levelOpen_ = true;
    } else if (kind == "level complete" || kind == "level fail") {
        // Dropping the first 6 characters, "level ", leaves "complete" or "fail".
        if (!levelOpen_) Break("a level " + kind.substr(6) + " without a level start, or a second result for one start");
        levelOpen_ = false;
    }
}

void InvariantChecks::HearProfile(const engine::JournalEntry& entry) {
    const std::string key = entry.Text("key");
    if (IsSupply(key)) {
        // A later write in the same frame replaces the earlier one, so only the last value is
        // judged.
        supplies_[key] = entry.Int("value");
    } else if (IsStars(key) && entry.Find("before") && entry.Int("value") < entry.Int("before")) {
        Break(fmt::format("{} went down from {} to {}", key, entry.Int("before"), entry.Int("value")));
    }
}

// A supply may dip below 0 inside a frame (a throw asked for with none left) but the
// refresh that follows stores 0: what counts is the value at the frame's end.
void InvariantChecks::EndFrame() {
    for (const auto& [key, value] : supplies_) {
        // Added directly with the stored frame number, because the engine may already be in a
        // later frame, which Break would name instead.
        if (value < 0) problems_.push_back(fmt::format("frame {}: {} is {} at the end of the frame", frame_, key, value));
    }
    supplies_.clear();
}

const std::vector<std::string>& InvariantChecks::Finish() {
    if (finished_) return problems_;
    finished_ = true;
    // No later entry arrives to close the last frame, so it is closed here.
    EndFrame();
    const std::int64_t cash = game::PlayerProfile(engine_.settings()).TotalCash();
    const std::int64_t expected = startingCash_ + credits_ - purchases_;
    if (cash != expected)
        Break(fmt::format("the cash is {}, but {} at the start + {} credited - {} spent is {}", cash, startingCash_, credits_,
                          purchases_, expected));
    return problems_;
}

}  // namespace app
