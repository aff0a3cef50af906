#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Scaled time stops while timeScale is 0; unscaled time always runs.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    float time() const { return inFixedStep_ ? static_cast<float>(fixedTime_) : static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    // Inside FixedUpdate the delta is the fixed step, as physics code expects.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float timeScale() const { return timeScale_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Takes effect from the next frame's delta; negative scales are treated as 0.
    void SetScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setTimeScale(float scale) { SetScale(scale); }

    // Precise clocks for the scheduler, which must not accumulate float error.
    double scaledClock() const { return time_; }
    double realClock() const { return unscaledTime_; }

    // Frame loop only.
    void BeginFrame(float unscaledDelta);
    bool NextFixedStep();  // true while the fixed clock lags scaled time
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
