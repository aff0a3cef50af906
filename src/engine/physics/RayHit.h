#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class SceneObject;

struct RayHit {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;

    // The struck collider's object; null when nothing was hit.
    SceneObject* object() const;
};

}  // namespace engine
