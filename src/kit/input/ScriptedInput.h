#pragma once

#include "kit/character/InputSource.h"

namespace kit {

// Input set from code: `held` stays as it is until changed; presses last one update.
class ScriptedInput : public InputSource {
public:
    InputState held;

    void PressGrenade() { pressed_.grenade = true; }
    void PressReload() { pressed_.reload = true; }
    void PressWeapon(int number) { pressed_.weaponNumber = number; }

    InputState Read(CharacterMotor& motor) override;

private:
    InputState pressed_;
};

}  // namespace kit
