/*
 * Builds a sphere's collision shape from its centre, radius and scale, and registers the radius as
 * a component field.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/scene/ComponentRegistration.h"

namespace engine {

ColliderShape SphereCollider::ScaledShape(glm::vec3 scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.position = center * scale;
    // The largest axis scales the radius, so the shape stays round: 0.5 at scale (1, 2, 3) gives
    // 1.5.
    shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::SphereCollider, "SphereCollider") {
    SC_INHERIT(engine::Collider);
    SC_FIELD(radius).Unit("m");
}
