/*
 * Pushes straight ahead while game time is below walkUntil_; after that the input stays at its
 * defaults.
 */
#include "app/ScenarioHands.h"

#include "engine/core/Engine.h"
#include "kit/character/CharacterMotor.h"

namespace app {

kit::InputState ScenarioHands::Read(kit::CharacterMotor& motor) {
    kit::InputState state;
    if (motor.engine().time().gameTime() < walkUntil_) state.move = {0, 1};
    return state;
}

}  // namespace app
