/*
 * Turns a capsule's fields into geometry at a given scale, which Collider::WorldShape then turns
 * and places in the world.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistration.h"

namespace engine {

ColliderShape CapsuleCollider::ScaledShape(glm::vec3 scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // Clamped because the axis indexes the scale vector below.
    shape.axis = std::clamp(direction, 0, 2);
    shape.position = center * scale;
    const int a = shape.axis;
    // The larger cross-axis scale wins, keeping the section round: direction 1 under scale (2, 1,
    // 3) triples the radius.
    shape.radius = std::abs(radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    // A capsule shorter than its two caps is a sphere.
    shape.halfSegment = std::max(0.0f, std::abs(height) * scale[a] * 0.5f - shape.radius);
    return shape;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::CapsuleCollider, "CapsuleCollider") {
    SC_INHERIT(engine::Collider);
    SC_FIELD(radius).Unit("m");
    SC_FIELD(height).Unit("m");
    SC_FIELD(direction);
}
