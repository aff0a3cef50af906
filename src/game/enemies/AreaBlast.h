#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

// The reach of a bomber's or a mine's explosion: every collider within the radius,
// triggers included, one entry per collider (an object with three colliders in range is
// struck three times). No falloff, no line of sight, no push.
class AreaBlast {
public:
    // Below this a blast's damage counts as none: it hurts and shakes nothing.
    static bool Harmless(float damage);

    static std::vector<engine::Ref<engine::Collider>> Reach(engine::Engine& engine, glm::vec3 centre, float radius);
    // Shakes the player's camera, when `target` is the player.
    static void ShakeIfPlayer(engine::SceneObject& target, float intensity, float seconds);
};

}  // namespace game
