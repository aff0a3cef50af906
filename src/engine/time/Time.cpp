#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += static_cast<double>(deltaTime_);
}

bool Time::NextFixedStep() {
    // Float frame deltas: a small tolerance so that 50 frames of 0.02 s give 50 fixed steps.
    if (fixedTime_ + kFixedDeltaTime > time_ + 1e-5) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += kFixedDeltaTime;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
