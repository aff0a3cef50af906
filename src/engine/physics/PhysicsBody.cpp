/*
 * Gives components a handle on a body simulated by the physics world. Calls get the body's world
 * entry through Entry(), which registers it on demand, and hand it to PhysicsWorld. Without an
 * entry, pushes do nothing and velocities read as zero, while moves still change the transform.
 */
#include "engine/physics/PhysicsBody.h"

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

BodyEntry* PhysicsBody::Entry() const {
    // Only an enabled, unremoved body on a live object is registered here; destroyed_ stops a late
    // call from bringing a removed body back. OnActivate may still run afterwards, so Register has
    // to accept a body it already holds.
    if (!entry_ && !destroyed_ && enabled() && object().live()) {
        WorldOf(*this).Register(const_cast<PhysicsBody&>(*this));
    }
    return entry_;
}

void PhysicsBody::OnActivate() { WorldOf(*this).Register(*this); }

void PhysicsBody::OnDeactivate() {
    if (Physics* physics = engine().FindSystem<Physics>()) physics->world().Unregister(*this);
}

void PhysicsBody::OnRemove() {
    // Set before unregistering, so that a call to Entry() during removal cannot register the body
    // again.
    destroyed_ = true;
    OnDeactivate();
}

glm::vec3 PhysicsBody::velocity() const {
    BodyEntry* e = Entry();
    return e ? WorldOf(*this).Velocity(*e) : glm::vec3(0);
}

void PhysicsBody::SetVelocity(glm::vec3 v) {
    if (BodyEntry* e = Entry()) WorldOf(*this).SetVelocity(*e, v);
}

glm::vec3 PhysicsBody::angularVelocity() const {
    BodyEntry* e = Entry();
    return e ? WorldOf(*this).AngularVelocity(*e) : glm::vec3(0);
}

void PhysicsBody::SetAngularVelocity(glm::vec3 v) {
    if (BodyEntry* e = Entry()) WorldOf(*this).SetAngularVelocity(*e, v);
}

void PhysicsBody::ApplyForce(glm::vec3 force, PushKind mode) {
    if (BodyEntry* e = Entry()) WorldOf(*this).ApplyForce(*e, force, mode);
}

void PhysicsBody::ApplyTorque(glm::vec3 torque, PushKind mode) {
    if (BodyEntry* e = Entry()) WorldOf(*this).ApplyTorque(*e, torque, mode);
}

// Strength comes from the distance to the body, direction from its centre of mass. With force 100
// and radius 10, a body whose nearest point is 4 away gets 100 * (1 - 0.4) = 60.
void PhysicsBody::ApplyBlast(float force, glm::vec3 centre, float radius, float lift, PushKind mode) {
    BodyEntry* e = Entry();
    if (!e) return;
    PhysicsWorld& world = WorldOf(*this);
    const glm::vec3 middle = world.CentreOfMass(*e);
    // Reach is measured to the body's surface, so a big body near the blast is caught.
    float distance = glm::length(middle - centre);
    for (const ColliderEntry* part : e->parts) {
        distance = std::min(distance, glm::length(part->collider->ClosestPoint(centre) - centre));
    }
    if (radius > 0 && distance > radius) return;
    // A radius of 0 skips the falloff, and with it a division by zero.
    const float strength = radius > 0 ? force * (1 - distance / radius) : force;
    // Lift moves the apparent centre down, which tilts the push upward.
    const glm::vec3 from = centre - glm::vec3(0, lift, 0);
    glm::vec3 direction = middle - from;
    const float length = glm::length(direction);
    // A centre of mass right at the lowered blast centre gives no direction, so the push goes
    // straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    world.ApplyForce(*e, direction * strength, mode);
}

void PhysicsBody::MoveTo(glm::vec3 position) {
    // The transform is written first because Teleport is given only the entry, not a pose, and
    // because Entry() may register the body at this point.
    transform().SetPosition(position);
    BodyEntry* e = Entry();
    // A kinematic body follows its transform at the next step, so it needs no teleport.
    if (e && !kinematic) WorldOf(*this).Teleport(*e);
}

void PhysicsBody::TurnTo(glm::quat rotation) {
    transform().SetRotation(rotation);
    BodyEntry* e = Entry();
    if (e && !kinematic) WorldOf(*this).Teleport(*e);
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::PhysicsBody, "PhysicsBody") {
    SC_FIELD(mass).Unit("kg");
    SC_FIELD(gravity);
    SC_FIELD(kinematic);
    SC_FIELD(projectile);
    SC_FIELD(drag);
    SC_FIELD(angularDrag);
}
