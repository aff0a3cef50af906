#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/util/Clock.h"

namespace game {

class PlayerProfile;

// When the daily reward may be claimed again: on the first run, and once more than 23
// hours of the device's wall clock have passed since the last claim. A claim time that
// lies ahead of the clock (the clock was set back) makes nothing due until it is passed.
class DailyRewardSchedule {
public:
    static constexpr std::chrono::hours kInterval{23};

    struct Reading {
        bool due = false;
        engine::Clock::TimePoint now{};   // local wall-clock time
        engine::Clock::TimePoint last{};  // the last claim in local time; `now` when there is none
        // The stored claim time could not be read; it then counts as absent.
        std::optional<std::string> problem;
    };

    static Reading Read(const PlayerProfile& profile, const engine::Clock& clock);
};

}  // namespace game
