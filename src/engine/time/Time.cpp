#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++frame_;
    realDelta_ = unscaledDelta;
    delta_ = unscaledDelta * scale_;
    realTime_ += unscaledDelta;
    time_ += static_cast<double>(delta_);
}

bool Time::NextPhysicsStep() {
    // Float frame deltas: a small tolerance so that 50 frames of 0.02 s give 50 fixed steps.
    if (physicsTime_ + kPhysicsStep > time_ + 1e-5) {
        inPhysicsStep_ = false;
        return false;
    }
    physicsTime_ += kPhysicsStep;
    inPhysicsStep_ = true;
    return true;
}

}  // namespace engine
