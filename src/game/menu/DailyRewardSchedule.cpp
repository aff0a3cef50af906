#include "game/menu/DailyRewardSchedule.h"

#include "game/profile/PlayerProfile.h"

namespace game {

DailyRewardSchedule::Reading DailyRewardSchedule::Read(const PlayerProfile& profile, const engine::Clock& clock) {
    Reading reading;
    const engine::Clock::TimePoint utcNow = clock.UtcNow();
    reading.now = claim_time::Local(utcNow, clock);
    reading.last = reading.now;
    if (!profile.HassysString()) {
        reading.due = true;
        return reading;
    }
    // Read with no fallback: a value stored as a number (a damaged profile) then reads as
    // empty, no date, instead of as "claimed just now", which would keep the reward from
    // ever coming due again.
    const std::string stored = profile.sysString("");
    const std::optional<engine::Clock::TimePoint> lastUtc = claim_time::Decode(stored);
    if (!lastUtc) {
        reading.problem = "the last claim time \"" + stored + "\" is no date; the reward counts as never claimed";
        reading.due = true;
        return reading;
    }
    reading.last = claim_time::Local(*lastUtc, clock);
    reading.due = reading.now - reading.last > kInterval;
    return reading;
}

}  // namespace game
