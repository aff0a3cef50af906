#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PushKind.h"

namespace engine {

struct BodyEntry;

// A body moved by the physics world. Its shape is every collider on its object and its
// children that has no nearer PhysicsBody. A kinematic body follows its transform (and
// pushes dynamic bodies out of the way); a dynamic one is moved by gravity, forces and
// contacts, and its transform follows it. Setting a transform of a dynamic body moves the
// body there. Field changes (mass, switches, drag) take effect at the next call or step.
//
// A projectile (a bullet) is moved by the physics world itself rather than simulated as a
// rigid body: pushes, gravity and drag move it, and each step it is swept as a sphere round
// its colliders against every solid collider, static or moving, so it never passes through
// one. Its first contact is reported as any contact is; it then rests where it struck
// until pushed again. Nothing pushes it back, it does not turn, projectiles pass through
// one another and through triggers, and queries do not see them. A kinematic body is
// never a projectile.
class PhysicsBody : public Component {
public:
    float mass = 1;
    bool gravity = true;
    bool kinematic = false;
    bool projectile = false;
    float drag = 0;
    float angularDrag = 0.05f;

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(glm::vec3 velocity);

    void ApplyForce(glm::vec3 force, PushKind mode = PushKind::Force);
    void ApplyImpulse(glm::vec3 impulse) { ApplyForce(impulse, PushKind::Impulse); }
    void ApplyAcceleration(glm::vec3 acceleration) { ApplyForce(acceleration, PushKind::Acceleration); }
    void ApplyVelocityChange(glm::vec3 change) { ApplyForce(change, PushKind::SpeedChange); }
    void ApplyTorque(glm::vec3 torque, PushKind mode = PushKind::Force);
    // Pushes the body away from `centre`, full strength at the centre and
    // falling off linearly to nothing at `radius` (measured to the body's nearest
    // collider point; a radius of 0 reaches everywhere at full strength). A positive
    // `lift` lifts the push, as though the centre were that far below.
    void ApplyBlast(float force, glm::vec3 centre, float radius, float lift = 0, PushKind mode = PushKind::Force);
    // Moves the body (and its object) at once, keeping its velocity.
    void MoveTo(glm::vec3 position);
    void TurnTo(glm::quat rotation);

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    friend class PhysicsWorld;
    // The world entry, registering first when the body is about to go live (a parent's
    // OnActivate may push its children before their own OnActivate has run).
    BodyEntry* Entry() const;

    BodyEntry* entry_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace engine
