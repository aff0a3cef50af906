#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class SceneObject;
class PhysicsBody;

// What OnContact tells the receiver about the other side of a new contact.
struct Contact {
    Collider* collider = nullptr;   // the other collider
    PhysicsBody* body = nullptr;    // its body, null when it is static
    SceneObject* object = nullptr;  // the body's object, else the collider's
    glm::vec3 contactPoint{0};      // the first contact point, world space
    glm::vec3 normal{0};            // at that point, pointing from the other toward the receiver
    glm::vec3 relativeVelocity{0};  // the other's velocity minus the receiver's, before the impact
};

}  // namespace engine
