/*
 * Picks each frame's step: none while held, one physics step on request, else the measured time
 * kept within 0 to 0.1 seconds.
 */
#include "app/window/FrameClock.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace desktop {

std::optional<float> FrameClock::StepFor(double measuredSeconds) {
    if (held_) {
        if (!stepOnce_) return std::nullopt;
        stepOnce_ = false;
        return engine::Time::kPhysicsStep;
    }
    // A request made while running is dropped, so it cannot fire at a later hold.
    stepOnce_ = false;
    if (!std::isfinite(measuredSeconds)) return 0.0f;
    return static_cast<float>(std::clamp(measuredSeconds, 0.0, kMaxStepSeconds));
}

}  // namespace desktop
