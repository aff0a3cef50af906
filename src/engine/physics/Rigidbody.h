#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace engine {

struct BodyEntry;

// A body moved by the physics world. Its shape is every collider on its object and its
// children that has no nearer Rigidbody. A kinematic body follows its transform (and
// pushes dynamic bodies out of the way); a dynamic one is moved by gravity, forces and
// contacts, and its transform follows it. Setting a transform of a dynamic body moves the
// body there. Field changes (mass, switches, drag) take effect at the next call or step.
class Rigidbody : public Component {
public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0.05f;

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(glm::vec3 velocity);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `explosionPosition`, full strength at the centre and
    // falling off linearly to nothing at `explosionRadius` (measured to the body's nearest
    // collider point; a radius of 0 reaches everywhere at full strength). A positive
    // `upwardsModifier` lifts the push, as though the centre were that far below.
    void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    // Moves the body (and its object) at once, keeping its velocity.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    // The world entry, registering first when the body is about to go live (a parent's
    // OnEnable may push its children before their own OnEnable has run).
    BodyEntry* Entry() const;

    BodyEntry* entry_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace engine
