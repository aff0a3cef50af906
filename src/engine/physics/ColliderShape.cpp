/*
 * Answers nearest-point and bounding-box questions for a box, sphere or capsule in world units.
 * Nearest points are found in the shape's own frame and turned back; bounds are built directly in
 * world axes.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>

namespace engine {

glm::vec3 ColliderShape::ClosestPoint(glm::vec3 point) const {
    const glm::vec3 local = glm::inverse(rotation) * (point - position);
    glm::vec3 nearest = local;
    switch (kind) {
        case Kind::Box:
            nearest = glm::clamp(local, -halfExtents, halfExtents);
            break;
        case Kind::Sphere: {
            const float d = glm::length(local);
            // Dividing only when d exceeds the radius keeps a point at the very centre from
            // dividing by zero.
            if (d > radius) nearest = local * (radius / d);
            break;
        }
        case Kind::Capsule: {
            glm::vec3 spine(0);
            // The nearest point on the capsule's inner segment; from there on the capsule is
            // treated as a sphere around that point.
            spine[axis] = std::clamp(local[axis], -halfSegment, halfSegment);
            const glm::vec3 off = local - spine;
            const float d = glm::length(off);
            if (d > radius) nearest = spine + off * (radius / d);
            break;
        }
    }
    // Skipping the trip back through the rotation avoids rounding error, so an inside point is at
    // distance exactly 0.
    if (nearest == local) return point;  // inside: exactly the point asked about
    return position + rotation * nearest;
}

void ColliderShape::Bounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 extent(0);
    const glm::mat3 m = glm::mat3_cast(rotation);
    switch (kind) {
        case Kind::Box:
            // Each turned box axis adds its reach along the world axes: half extents of 1 turned
            // 45 degrees about Y reach 0.71 + 0.71, about 1.41, along X.
            for (int i = 0; i < 3; ++i) extent += glm::abs(m[i]) * halfExtents[i];
            break;
        case Kind::Sphere:
            extent = glm::vec3(radius);
            break;
        case Kind::Capsule:
            extent = glm::abs(m[axis]) * halfSegment + glm::vec3(radius);
            break;
    }
    min = position - extent;
    max = position + extent;
}

}  // namespace engine
