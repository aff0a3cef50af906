#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;
class Engine;
class SceneObject;
class PhysicsWorld;

// The physics world of one Engine (Bullet underneath). Steps once per fixed step, after
// OnPhysicsStep: static and kinematic colliders are moved to their transforms, the world
// steps 0.02 s, dynamic bodies write their poses back, then trigger and collision
// messages go to every live Behaviour of both objects (and of a collider's PhysicsBody
// object, which hears its children's colliders).
//
// Triggers report every collider they overlap, whether or not either side has a
// PhysicsBody; colliders of one object or one body never report each other. Enter comes in
// the first step of an overlap, then stay in every step of it (that first one included),
// exit in the first step without it, or at once when either collider is disabled or
// destroyed (not while a scene is being unloaded). Queries see colliders where the last step (or their registration) put
// them; they do not see projectiles (see PhysicsBody).
class Physics : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Physics; }
    explicit Physics(Engine& engine);
    ~Physics() override;

    glm::vec3 gravity{0, -9.81f, 0};

    // The nearest hit along the ray within maxDistance. Colliders of `ignore` and its
    // children are passed through.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit& hit, bool hitTriggers = false,
                 const SceneObject* ignore = nullptr);
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RayHit& hit) {
        return Raycast(origin, direction, std::numeric_limits<float>::infinity(), hit);
    }
    // Every hit along the ray, nearest first, one per collider.
    std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers = false,
                                   const SceneObject* ignore = nullptr);
    // Every collider touching the sphere, once per collider (an object with three colliders
    // in range appears three times), in no particular order.
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, bool includeTriggers = true);

    void OnPhysicsStep(float fixedDelta) override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

    // Bullet's side, for colliders, bodies and the navigation builder.
    PhysicsWorld& world() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
