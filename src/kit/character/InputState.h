#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace kit {

// What a character's driver asks of it for one update.
struct InputState {
    glm::vec2 move{0};               // x right, y forward, in the camera's frame; each -1..1
    glm::vec2 look{0};               // degrees for this update: x yaw to the right, y pitch up
    std::optional<glm::vec3> aimAt;  // a world point to aim at instead of the crosshair
    bool fire = false;               // held
    bool aim = false;                // held
    bool block = false;              // held
    bool grenade = false;            // pressed this update
    bool reload = false;             // pressed this update
    int weaponNumber = -1;           // a weapon number pressed this update; -1 for none
};

}  // namespace kit
