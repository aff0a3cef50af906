/*
 * Gathers key, button and mouse events between reads and turns them into one InputState per Read.
 * Read consumes the presses and travel, so a second read in the same frame sees only what is still
 * held.
 */
#include "kit/input/KeyboardMouseInput.h"

#include <string>

namespace kit {

void KeyboardMouseInput::ReleaseAll() {
    keys_.ReleaseAll();
    travel_ = glm::vec2(0);
}

InputState KeyboardMouseInput::Read(CharacterMotor&) {
    InputState state;
    state.move.x = (Active(bindings.right) ? 1.0f : 0.0f) - (Active(bindings.left) ? 1.0f : 0.0f);
    state.move.y = (Active(bindings.forward) ? 1.0f : 0.0f) - (Active(bindings.back) ? 1.0f : 0.0f);
    // Keeps diagonals no faster than straight walking: (1, 1) becomes about (0.71, 0.71).
    if (glm::length(state.move) > 1.0f) state.move = glm::normalize(state.move);
    state.look = glm::vec2(travel_.x, invertY ? travel_.y : -travel_.y) * mouseSensitivity;
    // A click that went down and up within one frame still fires that frame.
    state.fire = Active(bindings.fire);
    state.aim = Active(bindings.aim);
    state.block = Active(bindings.block);
    state.grenade = Pressed(bindings.grenade);
    state.reload = Pressed(bindings.reload);
    state.weaponNumber = PressedNumber();
    keys_.ClearPresses();
    travel_ = glm::vec2(0);
    return state;
}

int KeyboardMouseInput::PressedNumber() const {
    // With several digits pressed, the lowest wins; -1 means none.
    for (int n = 0; n <= 9; ++n) {
        if (keys_.Pressed(std::to_string(n))) return n;
    }
    return -1;
}

}  // namespace kit
