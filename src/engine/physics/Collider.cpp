/*
 * Ties a collider component to the physics world and works out its geometry in world space.
 * Activation registers it; deactivation and removal take it out again. The subclass supplies the
 * scaled shape, which WorldShape then turns and places by the transform as it is now, and
 * ClosestPoint builds on that result.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

PhysicsBody* Collider::body() const {
    PhysicsBody* body = object().GetInParent<PhysicsBody>();
    return body && body->enabled() ? body : nullptr;
}

PhysicsBody* Collider::registeredBody() const {
    if (!entry_) return body();
    return entry_->body ? entry_->body->physicsBody.get() : nullptr;
}

ColliderShape Collider::WorldShape() const {
    const Transform& t = transform();
    const glm::vec3 scale = t.worldScale();
    ColliderShape shape = ScaledShape(glm::abs(scale));
    const glm::quat rotation = t.rotation();
    // The centre offset follows the signed scale, as the object's children do.
    const glm::vec3 sign(scale.x < 0 ? -1 : 1, scale.y < 0 ? -1 : 1, scale.z < 0 ? -1 : 1);
    // With scale (-2, 1, 1) and a centre at x = 1, the scaled offset is x = 2 and the sign makes
    // it -2 before rotation.
    shape.position = t.position() + rotation * (shape.position * sign);
    shape.rotation = rotation;
    return shape;
}

glm::vec3 Collider::ClosestPoint(glm::vec3 point) const { return WorldShape().ClosestPoint(point); }

void Collider::OnActivate() { engine().System<Physics>().world().Register(*this); }

void Collider::OnDeactivate() {
    if (Physics* physics = engine().FindSystem<Physics>()) physics->world().Unregister(*this);
}

void Collider::OnRemove() {
    // Set before unregistering: Register refuses a destroyed collider, so an exit handler cannot
    // bring it back.
    destroyed_ = true;
    OnDeactivate();
}

}  // namespace engine

// The fields every collider has; each shape takes them with SC_INHERIT.
SC_REGISTER_BASE(engine::Collider, "Collider") {
    SC_FIELD(trigger);
    SC_FIELD(onlyTag);
    SC_FIELD(center).Unit("m");
}
