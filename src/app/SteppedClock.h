#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/util/Clock.h"

namespace app {

// The wall clock of a headless run: it starts at a given moment and moves on with the
// game's unscaled time, never with the machine's, so a run and its replay see the same
// dates (the daily reward's day, claim times stored in the profile).
class SteppedClock final : public engine::Clock {
public:
    // The clock runs from 1970 to the start of 2200: past every date the game keeps (a
    // claim time from 2200 on is refused as one it cannot have written), and far inside
    // what a time point holds.
    static constexpr std::int64_t kLatestSeconds = 7'258'118'400;

    // `start` lies from 1970 to kLatestSeconds.
    SteppedClock(TimePoint start, std::chrono::seconds offset) : start_(start), offset_(offset) {}

    // Seconds of unscaled game time since the start; until set, the clock stands at its start.
    void Follow(std::function<double()> elapsed) { elapsed_ = std::move(elapsed); }

    // Moves the clock on at once, as a player who comes back the next day finds it; false,
    // and the clock stays, when that would pass kLatestSeconds.
    bool Advance(std::chrono::seconds by) {
        const auto latest = TimePoint(std::chrono::seconds(kLatestSeconds));
        if (by.count() < 0 || by > std::chrono::duration_cast<std::chrono::seconds>(latest - start_)) return false;
        start_ += by;
        return true;
    }

    TimePoint UtcNow() const override {
        const double seconds = elapsed_ ? elapsed_() : 0.0;
        return start_ + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
    }
    std::chrono::seconds LocalOffset(TimePoint) const override { return offset_; }

private:
    TimePoint start_;
    std::chrono::seconds offset_;
    std::function<double()> elapsed_;
};

}  // namespace app
