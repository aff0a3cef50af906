#pragma once

#include <optional>

namespace desktop {

// Turns the measured time between rendered frames into the step the engine takes. A
// stall (a dragged window, a debugger stop, a slow first frame) is clamped, so the game
// never jumps ahead by more than a tenth of a second at once; the engine's fixed 50 Hz
// physics runs inside whatever step this gives. The debug view can hold the game and
// let it go on one frame at a time.
class FrameClock {
public:
    static constexpr double kMaxStepSeconds = 0.1;

    // The step for a frame that came `measuredSeconds` after the last one; none while held.
    std::optional<float> StepFor(double measuredSeconds);

    bool held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    void ToggleHeld() { held_ = !held_; }
    // While held: the next frame steps once by one physics step, then holds again.
    void StepOnce() { stepOnce_ = true; }

private:
    bool held_ = false;
    bool stepOnce_ = false;
};

}  // namespace desktop
