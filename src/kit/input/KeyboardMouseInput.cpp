/*
 * Turns window snapshots into input: Feed merges each new snapshot into the stored one, and Read
 * converts it and uses up the presses and mouse travel. Held keys and buttons simply follow the
 * latest snapshot.
 */
#include "kit/input/KeyboardMouseInput.h"

#include <string>

namespace kit {

void KeyboardMouseInput::Feed(const DeviceSnapshot& snapshot) {
    // Presses and mouse travel add up until read, so a frame that reads nothing loses none.
    auto pressed = std::move(snapshot_.keysPressed);
    const glm::vec2 travel = snapshot_.mouseDelta;
    snapshot_ = snapshot;
    snapshot_.keysPressed.insert(pressed.begin(), pressed.end());
    snapshot_.mouseDelta += travel;
}

InputState KeyboardMouseInput::Read(CharacterMotor&) {
    InputState state;
    state.move.x = (Down(bindings.right) ? 1.0f : 0.0f) - (Down(bindings.left) ? 1.0f : 0.0f);
    state.move.y = (Down(bindings.forward) ? 1.0f : 0.0f) - (Down(bindings.back) ? 1.0f : 0.0f);
    // Forward and right together give (1, 1), scaled to about (0.71, 0.71) so that diagonals are
    // no faster.
    if (glm::length(state.move) > 1.0f) state.move = glm::normalize(state.move);
    // Mouse y grows downward but pitch grows upward, hence the minus: 10 pixels up at 0.15 gives
    // 1.5 degrees.
    state.look = glm::vec2(snapshot_.mouseDelta.x, -snapshot_.mouseDelta.y) * mouseSensitivity;
    state.fire = snapshot_.leftButton;
    state.aim = snapshot_.rightButton;
    state.block = Down(bindings.block);
    state.grenade = Pressed(bindings.grenade);
    state.reload = Pressed(bindings.reload);
    state.weaponNumber = PressedNumber();
    snapshot_.keysPressed.clear();
    snapshot_.mouseDelta = glm::vec2(0);
    return state;
}

int KeyboardMouseInput::PressedNumber() const {
    // With several number keys pressed, the lowest wins.
    for (int n = 0; n <= 9; ++n) {
        if (Pressed(std::to_string(n))) return n;
    }
    return -1;
}

}  // namespace kit
