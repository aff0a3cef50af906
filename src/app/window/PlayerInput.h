#pragma once

#include <SDL.h>

#include "kit/input/KeyboardMouseInput.h"

namespace desktop {

// What the window's player steers with: the kit's keyboard and mouse (W A S D, mouse
// look, left button fire, right button aim, R reload, G grenade, C cover) together with
// a game controller when one is plugged in (left stick moves, right stick looks,
// triggers aim and fire, X reload, Y grenade, B cover).
class PlayerInput : public kit::InputSource {
public:
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kStickLookSpeed = 150.0f;  // degrees per second at full tilt

    PlayerInput();

    kit::KeyboardMouseInput& keyboardMouse() { return keyboardMouse_; }
    void SetGamepad(SDL_GameController* pad) { pad_ = pad; }
    SDL_GameController* gamepad() const { return pad_; }

    kit::InputState Read(kit::CharacterMotor& motor) override;

    // A stick axis as -1..1 with the dead zone taken out.
    static float Axis(Sint16 raw);

private:
    void AddGamepad(kit::InputState& state, float seconds);

    kit::KeyboardMouseInput keyboardMouse_;
    SDL_GameController* pad_ = nullptr;
    bool reloadWasDown_ = false;
    bool grenadeWasDown_ = false;
};

}  // namespace desktop
