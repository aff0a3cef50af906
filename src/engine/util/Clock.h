#pragma once

#include <chrono>

namespace engine {

// Wall-clock and time-zone reads go through here so that tests can set the date.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint UtcNow() const = 0;
    // The device's local-time offset from UTC at the given instant (daylight saving included).
    virtual std::chrono::seconds LocalOffset(TimePoint utc) const = 0;
};

// The real clock with the process's time zone.
class SystemClock final : public Clock {
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds LocalOffset(TimePoint utc) const override;
};

// A clock that stands still until told otherwise, with a fixed offset.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint now = TimePoint{}, std::chrono::seconds offset = std::chrono::seconds{0})
        : now_(now), offset_(offset) {}
    TimePoint UtcNow() const override { return now_; }
    std::chrono::seconds LocalOffset(TimePoint) const override { return offset_; }
    void Set(TimePoint now) { now_ = now; }
    void Advance(std::chrono::system_clock::duration by) { now_ += by; }
    void SetOffset(std::chrono::seconds offset) { offset_ = offset; }

private:
    TimePoint now_;
    std::chrono::seconds offset_;
};

}  // namespace engine
