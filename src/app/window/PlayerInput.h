#pragma once

#include <array>
#include <string>
#include <string_view>

#include <SDL.h>

#include "kit/input/InputEdges.h"
#include "kit/input/KeyboardMouseInput.h"

namespace desktop {

// What the window's player steers with: the kit's keyboard and mouse together with a game
// controller (left stick moves, right stick looks, triggers aim and fire, and the buttons
// the pad bindings name). Both are fed by the window's event loop, never polled, so a
// press and release between two frames still counts and held keys are what the events
// said last. The window sets the bindings from the player's settings; grenades, refills
// and the other HUD actions go through their buttons on the screen instead.
class PlayerInput : public kit::InputSource {
public:
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kStickLookSpeed = 150.0f;  // degrees per second at full tilt
    static constexpr float kTriggerPulled = 0.5f;     // a trigger past this counts as a press

    // The pad's buttons by the names the game's hints show ("A", "LB", "START"), triggers
    // included ("LT", "RT"). An empty name binds nothing.
    struct PadBindings {
        std::string fire = "RT";
        std::string aim = "LT";
        std::string reload = "X";
        std::string block = "B";
    };
    PadBindings pad;
    float stickLookScale = 1.0f;  // times kStickLookSpeed
    bool invertY = false;

    kit::KeyboardMouseInput& keyboardMouse() { return keyboardMouse_; }
    void SetGamepad(SDL_GameController* pad) { pad_ = pad; }
    SDL_GameController* gamepad() const { return pad_; }

    // The controller's events, as the event loop gets them.
    void PadButton(std::string_view name, bool down);
    // A stick or trigger moved; a trigger crossing kTriggerPulled goes down or up as a button.
    void PadAxis(SDL_GameControllerAxis axis, Sint16 value);
    void ReleasePad();
    const kit::InputEdges& padButtons() const { return padButtons_; }

    // While not listening (nothing is being played) a read is empty and drops the presses.
    void SetListening(bool listening) { listening_ = listening; }
    kit::InputState Read(kit::CharacterMotor& motor) override;

    // A stick axis as -1..1 with the dead zone taken out.
    static float Axis(Sint16 raw);
    // The hint name of an SDL controller button; empty for one the game does not name.
    static std::string_view ButtonName(Uint8 button);

private:
    void AddGamepad(kit::InputState& state, float seconds);
    bool Active(const std::string& name) const { return !name.empty() && padButtons_.Active(name); }
    bool Pressed(const std::string& name) const { return !name.empty() && padButtons_.Pressed(name); }

    kit::KeyboardMouseInput keyboardMouse_;
    SDL_GameController* pad_ = nullptr;
    kit::InputEdges padButtons_;
    std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> axes_{};
    bool listening_ = true;
};

}  // namespace desktop
