/*
 * Passes a body's pushes, velocities and moves on to the physics world of its engine, which keeps
 * the simulated state in a BodyEntry. The calls first ask Entry() for that record, and this
 * registers an active body on demand. Without a record, velocities read as zero and pushes are
 * dropped. Enabling registers the body, disabling unregisters it, and destruction bars any later
 * registration before it does the same.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

namespace {
PhysicsWorld& WorldOf(const Component& c) { return c.engine().System<Physics>().world(); }
}  // namespace

// Stays null while the body is disabled, destroyed or inactive in the hierarchy, so callers must
// test the result.
BodyEntry* Rigidbody::Entry() const {
    if (!entry_ && !destroyed_ && enabled() && gameObject().activeInHierarchy()) {
        WorldOf(*this).Register(const_cast<Rigidbody&>(*this));
    }
    return entry_;
}

void Rigidbody::OnEnable() { WorldOf(*this).Register(*this); }

void Rigidbody::OnDisable() {
    // Physics may already be gone when a body is disabled, so it is looked up with a null test,
    // unlike on enabling.
    if (Physics* physics = engine().FindSystem<Physics>()) physics->world().Unregister(*this);
}

void Rigidbody::OnDestroy() {
    // Set before unregistering, so that a later Entry() call cannot register the dying body again.
    destroyed_ = true;
    OnDisable();
}

glm::vec3 Rigidbody::velocity() const {
    BodyEntry* e = Entry();
    return e ? WorldOf(*this).Velocity(*e) : glm::vec3(0);
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    if (BodyEntry* e = Entry()) WorldOf(*this).SetVelocity(*e, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    BodyEntry* e = Entry();
    return e ? WorldOf(*this).AngularVelocity(*e) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(glm::vec3 v) {
    if (BodyEntry* e = Entry()) WorldOf(*this).SetAngularVelocity(*e, v);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (BodyEntry* e = Entry()) WorldOf(*this).AddForce(*e, force, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (BodyEntry* e = Entry()) WorldOf(*this).AddTorque(*e, torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    BodyEntry* e = Entry();
    if (!e) return;
    PhysicsWorld& world = WorldOf(*this);
    const glm::vec3 centre = world.CentreOfMass(*e);
    // Reach is measured to the body's surface, so a big body near the blast is caught.
    float distance = glm::length(centre - explosionPosition);
    // The nearest collider point wins; a body without colliders keeps the distance to its centre
    // of mass.
    for (const ColliderEntry* part : e->parts) {
        distance = std::min(distance, glm::length(part->collider->ClosestPoint(explosionPosition) - explosionPosition));
    }
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Force 100 with radius 10 and a nearest point 4 away gives 100 * (1 - 0.4) = 60. A radius of
    // zero or less skips the division and the falloff.
    const float strength = explosionRadius > 0 ? explosionForce * (1 - distance / explosionRadius) : explosionForce;
    // The upwards modifier moves the apparent centre down, which tilts the push upward.
    const glm::vec3 from = explosionPosition - glm::vec3(0, upwardsModifier, 0);
    // With the blast at the origin, a modifier of 4 and the centre at (3, 0, 0), this is (3, 4,
    // 0), which normalizes to (0.6, 0.8, 0). Only the direction tilts; the strength keeps the
    // distance from the real position.
    glm::vec3 direction = centre - from;
    const float length = glm::length(direction);
    // A centre almost on the blast point has no usable direction, so the push goes straight up
    // instead of dividing by nearly zero.
    direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    world.AddForce(*e, direction * strength, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    transform().SetPosition(position);
    BodyEntry* e = Entry();
    // Teleport is given no position, so the transform is set first. A kinematic body follows its
    // transform anyway and needs no teleport.
    if (e && !isKinematic) WorldOf(*this).Teleport(*e);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    transform().SetRotation(rotation);
    BodyEntry* e = Entry();
    if (e && !isKinematic) WorldOf(*this).Teleport(*e);
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Rigidbody, "Rigidbody") {
    r.Field("mass", &engine::Rigidbody::mass);
    r.Field("useGravity", &engine::Rigidbody::useGravity);
    r.Field("isKinematic", &engine::Rigidbody::isKinematic);
    r.Field("drag", &engine::Rigidbody::drag);
    r.Field("angularDrag", &engine::Rigidbody::angularDrag);
}
