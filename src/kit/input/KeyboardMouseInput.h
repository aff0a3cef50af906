#pragma once

#include <string>
#include <unordered_set>

#include <glm/glm.hpp>

#include "kit/character/InputSource.h"

namespace kit {

// The devices as the window saw them since the last frame. Keys are named as the window
// layer names them ("W", "Space", "1").
struct DeviceSnapshot {
    std::unordered_set<std::string> keysDown;
    std::unordered_set<std::string> keysPressed;  // went down since the last snapshot
    glm::vec2 mouseDelta{0};                      // pixels, y down
    bool leftButton = false;
    bool rightButton = false;
};

// Keyboard and mouse: WASD walks, the mouse looks, the left button fires, the right one
// aims, number keys pick a weapon. The window feeds a snapshot every frame.
class KeyboardMouseInput : public InputSource {
public:
    struct Bindings {
        std::string forward = "W";
        std::string back = "S";
        std::string left = "A";
        std::string right = "D";
        std::string grenade = "G";
        std::string reload = "R";
        std::string block = "Q";
    };
    Bindings bindings;
    float mouseSensitivity = 0.15f;  // degrees per pixel

    void Feed(const DeviceSnapshot& snapshot);
    InputState Read(CharacterMotor& motor) override;

private:
    bool Down(const std::string& key) const { return snapshot_.keysDown.count(key) != 0; }
    bool Pressed(const std::string& key) const { return snapshot_.keysPressed.count(key) != 0; }
    int PressedNumber() const;

    DeviceSnapshot snapshot_;
};

}  // namespace kit
