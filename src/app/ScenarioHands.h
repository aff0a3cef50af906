#pragma once

#include "kit/character/InputSource.h"

namespace app {

// A scenario's hands on the character, through the kit's inputs as a gamepad's stick: a
// `walk` pushes it straight ahead for a while; otherwise it stands where it is and does
// nothing, neither shooting nor hiding, so that enemies that see it bring it down.
class ScenarioHands : public kit::InputSource {
public:
    void WalkUntil(double gameTime) { walkUntil_ = gameTime; }

    kit::InputState Read(kit::CharacterMotor& motor) override;

private:
    double walkUntil_ = -1;
};

}  // namespace app
