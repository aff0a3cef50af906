#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Scaled time stops while scale is 0; unscaled time always runs.
class Time {
public:
    static constexpr float kPhysicsStep = 0.02f;

    float gameTime() const { return inPhysicsStep_ ? static_cast<float>(physicsTime_) : static_cast<float>(time_); }
    float realTime() const { return static_cast<float>(realTime_); }
    // Inside OnPhysicsStep the delta is the fixed step, as physics code expects.
    float delta() const { return inPhysicsStep_ ? kPhysicsStep : delta_; }
    float realDelta() const { return realDelta_; }
    float physicsStep() const { return kPhysicsStep; }
    float physicsTime() const { return static_cast<float>(physicsTime_); }
    float scale() const { return scale_; }
    std::int64_t frame() const { return frame_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Takes effect from the next frame's delta; negative scales are treated as 0.
    void SetScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

    // Precise clocks for the scheduler, which must not accumulate float error.
    double scaledClock() const { return time_; }
    double realClock() const { return realTime_; }

    // Frame loop only.
    void BeginFrame(float unscaledDelta);
    bool NextPhysicsStep();  // true while the fixed clock lags scaled time
    void EndPhysicsSteps() { inPhysicsStep_ = false; }

private:
    double time_ = 0;
    double realTime_ = 0;
    double physicsTime_ = 0;
    float delta_ = 0;
    float realDelta_ = 0;
    float scale_ = 1;
    std::int64_t frame_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
