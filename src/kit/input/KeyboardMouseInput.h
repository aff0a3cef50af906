#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "kit/character/InputSource.h"
#include "kit/input/InputEdges.h"

namespace kit {

// Keyboard and mouse: keys walk, the mouse looks, the left button fires, the right one
// aims, number keys pick a weapon. The window passes each key and mouse button down and
// up as its events report them (keys named as the window layer names them: "W", "Space",
// "1"; the mouse buttons as kMouseLeft and kMouseRight) and the mouse's travel; a read
// takes what came since the last one.
class KeyboardMouseInput : public InputSource {
public:
    static constexpr std::string_view kMouseLeft = "Mouse Left";
    static constexpr std::string_view kMouseRight = "Mouse Right";

    // An empty name binds nothing.
    struct Bindings {
        std::string forward = "W";
        std::string back = "S";
        std::string left = "A";
        std::string right = "D";
        std::string fire{kMouseLeft};
        std::string aim{kMouseRight};
        std::string grenade = "G";
        std::string reload = "R";
        std::string block = "Q";
    };
    Bindings bindings;
    float mouseSensitivity = 0.15f;  // degrees per pixel
    bool invertY = false;            // mouse up looks down

    void KeyDown(std::string_view name) { keys_.Down(name); }
    void KeyUp(std::string_view name) { keys_.Up(name); }
    void AddMouseTravel(glm::vec2 pixels) { travel_ += pixels; }  // y down
    // Nothing held, pressed or moved: the window stopped listening (a panel, lost focus).
    void ReleaseAll();

    InputState Read(CharacterMotor& motor) override;

    const InputEdges& keys() const { return keys_; }

private:
    bool Active(const std::string& key) const { return !key.empty() && keys_.Active(key); }
    bool Pressed(const std::string& key) const { return !key.empty() && keys_.Pressed(key); }
    int PressedNumber() const;

    InputEdges keys_;
    glm::vec2 travel_{0};
};

}  // namespace kit
