#pragma once

#include "engine/routines/Routine.h"

namespace engine {
class Time;
}

namespace game {

// The slow motion a kill plays: time drops to three tenths for a real second, then eases
// back to full speed, the ramp growing with the scaled frame time it speeds up. Several
// may run at once, each writing the scale; the last to end leaves it at 1. A freeze that
// comes meanwhile (pause, objective) wins: the effect stops and leaves the scale at 0.
class KillSlowMotion {
public:
    static constexpr float kScale = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;  // real time
    static constexpr float kRampStart = 0.2f;

    // The effect as a routine, for the behaviour that owns it to start.
    static engine::Routine Run(engine::Time& time);
};

}  // namespace game
