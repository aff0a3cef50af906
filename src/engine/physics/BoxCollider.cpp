/*
 * Scales a box's center and size into a collider shape, and registers the component.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/ComponentRegistration.h"

namespace engine {

ColliderShape BoxCollider::ScaledShape(glm::vec3 scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.position = center * scale;
    // Measured from the center: size -2 at scale 3 gives 3.
    shape.halfExtents = glm::abs(size) * scale * 0.5f;
    return shape;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider") {
    SC_INHERIT(engine::Collider);
    SC_FIELD(size).Unit("m");
}
