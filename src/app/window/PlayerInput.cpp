/*
 * Merges keyboard, mouse and game controller into one input state per read. Controller events only
 * update stored axis values and button edges; Read then takes the keyboard and mouse state, adds
 * the controller to it and clears the presses it has used. Triggers are kept both as axes and as
 * buttons named LT and RT, so bindings treat them like any other button.
 */
#include "app/window/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "kit/character/CharacterMotor.h"

namespace desktop {

float PlayerInput::Axis(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
    const float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0.0f;
    // Rescaled so motion starts from zero at the dead zone's edge instead of jumping: 0.6 gives
    // (0.6 - 0.2) / 0.8 = 0.5, and full tilt still gives 1.
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

std::string_view PlayerInput::ButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "BACK";
        case SDL_CONTROLLER_BUTTON_START:
            return "START";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "L3";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "R3";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "D-PAD \u2191";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "D-PAD \u2193";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "D-PAD \u2190";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "D-PAD \u2192";
        default:
            return {};
    }
}

void PlayerInput::PadButton(std::string_view name, bool down) {
    if (name.empty()) return;
    if (down) {
        padButtons_.Down(name);
    } else {
        padButtons_.Up(name);
    }
}

void PlayerInput::PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    // SDL's invalid axis is -1, which would index outside the array.
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    axes_[static_cast<std::size_t>(axis)] = value;
    // The dead zone applies here too, so a trigger counts as pulled past 0.6 of its raw travel:
    // (0.6 - 0.2) / 0.8 = 0.5.
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        PadButton(axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "LT" : "RT", Axis(value) > kTriggerPulled);
}

// Clears axes as well as buttons, since a stick held over at this moment would otherwise keep
// steering with its last value.
void PlayerInput::ReleasePad() {
    padButtons_.ReleaseAll();
    axes_.fill(0);
}

kit::InputState PlayerInput::Read(kit::CharacterMotor& motor) {
    kit::InputState state = keyboardMouse_.Read(motor);
    if (listening_) AddGamepad(state, motor.engine().time().realDelta());
    // Comes after AddGamepad, which still needs the presses, and runs even when not listening, so
    // that old ones do not fire later.
    padButtons_.ClearPresses();
    return listening_ ? state : kit::InputState{};
}

void PlayerInput::AddGamepad(kit::InputState& state, float seconds) {
    auto axis = [this](SDL_GameControllerAxis a) { return Axis(axes_[static_cast<std::size_t>(a)]); };
    // Stick up is negative; forward is +y.
    state.move += glm::vec2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
    // Keys and stick together can exceed full speed: (0, 1) plus (1, 0) is 1.41 long and is cut to
    // 1. Shorter sums stay as they are, so a half-tilted stick still walks slowly.
    if (glm::length(state.move) > 1.0f) state.move = glm::normalize(state.move);
    const float pitch = invertY ? axis(SDL_CONTROLLER_AXIS_RIGHTY) : -axis(SDL_CONTROLLER_AXIS_RIGHTY);
    // A stick gives a turning rate, so it is multiplied by the frame's time: full tilt for 1/60 s
    // turns 150 / 60 = 2.5 degrees at a scale of 1.
    state.look += glm::vec2(axis(SDL_CONTROLLER_AXIS_RIGHTX), pitch) * kStickLookSpeed * stickLookScale * seconds;
    state.fire = state.fire || Active(pad.fire);
    state.aim = state.aim || Active(pad.aim);
    state.block = state.block || Active(pad.block);
    // Reload asks for a press, not a held button, so holding it does not ask again on every read.
    state.reload = state.reload || Pressed(pad.reload);
}

}  // namespace desktop
