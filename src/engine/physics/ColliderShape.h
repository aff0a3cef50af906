#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A collider's geometry in world units: where its centre is, how it is turned and how big
// it is once its object's scale is applied. Physics, queries and the navigation builder
// all read colliders through this one description.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    glm::vec3 position{0};           // world centre
    glm::quat rotation{1, 0, 0, 0};  // world orientation
    glm::vec3 halfExtents{0.5f};     // box
    float radius = 0.5f;             // sphere, capsule
    float halfSegment = 0;           // capsule: half the distance between its end spheres
    int axis = 1;                    // capsule: 0 X, 1 Y, 2 Z

    // The point of the solid nearest `point`; `point` itself when it lies inside.
    glm::vec3 ClosestPoint(glm::vec3 point) const;
    // Axis-aligned world bounds.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
};

}  // namespace engine
