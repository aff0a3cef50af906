/*
 * Merges the held state with the presses made since the last read, then clears those presses so
 * each counts once.
 */
#include "kit/input/ScriptedInput.h"

namespace kit {

InputState ScriptedInput::Read(CharacterMotor&) {
    InputState state = held;
    state.grenade = held.grenade || pressed_.grenade;
    state.reload = held.reload || pressed_.reload;
    if (pressed_.weaponNumber >= 0) state.weaponNumber = pressed_.weaponNumber;
    pressed_ = InputState{};
    return state;
}

}  // namespace kit
