/*
 * Merges keyboard, mouse and controller into one input state per read. The keyboard and mouse fill
 * the state first, then a connected pad adds its sticks and ORs in its buttons, so neither device
 * cancels the other. Read remembers which pad buttons were down, so a second read in the same
 * frame would miss a fresh press.
 */
#include "app/window/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "kit/character/CharacterMotor.h"

namespace desktop {

PlayerInput::PlayerInput() { keyboardMouse_.bindings.block = "C"; }

float PlayerInput::Axis(Sint16 raw) {
    // SDL's range is lopsided: -32768 would give slightly less than -1, hence the clamp.
    const float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0.0f;
    // Rescaling starts the output at 0 on the dead zone's edge: 0.6 becomes (0.6 - 0.2) / 0.8 =
    // 0.5.
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

kit::InputState PlayerInput::Read(kit::CharacterMotor& motor) {
    kit::InputState state = keyboardMouse_.Read(motor);
    if (pad_) AddGamepad(state, motor.engine().time().realDelta());
    return state;
}

void PlayerInput::AddGamepad(kit::InputState& state, float seconds) {
    auto axis = [this](SDL_GameControllerAxis a) { return Axis(SDL_GameControllerGetAxis(pad_, a)); };
    auto button = [this](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad_, b) != 0; };
    // Stick up is negative; forward is +y.
    state.move += glm::vec2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
    // Only lengths above 1 are cut, so a half-tilted stick still walks slowly.
    if (glm::length(state.move) > 1.0f) state.move = glm::normalize(state.move);
    state.look += glm::vec2(axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)) * kStickLookSpeed * seconds;
    state.fire = state.fire || axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
    state.aim = state.aim || axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f;
    state.block = state.block || button(SDL_CONTROLLER_BUTTON_B);
    // Presses count once, on the way down.
    const bool reload = button(SDL_CONTROLLER_BUTTON_X), grenade = button(SDL_CONTROLLER_BUTTON_Y);
    state.reload = state.reload || (reload && !reloadWasDown_);
    state.grenade = state.grenade || (grenade && !grenadeWasDown_);
    reloadWasDown_ = reload;
    grenadeWasDown_ = grenade;
}

}  // namespace desktop
