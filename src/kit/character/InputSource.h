#pragma once

#include "kit/character/InputState.h"

namespace kit {

class CharacterMotor;

// Where a character's input comes from: the keyboard and mouse of the window, a bot in
// headless runs, or a script in tests. Read once per update.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual InputState Read(CharacterMotor& motor) = 0;
};

}  // namespace kit
