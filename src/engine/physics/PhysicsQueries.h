#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RayHit.h"

class btBroadphaseInterface;
class btCollisionWorld;

namespace engine {

class Collider;
class SceneObject;
struct ColliderEntry;

// Rays and sphere overlaps against the colliders in a Bullet world, as the physics world
// places them, and against the triggers it keeps outside that world's broadphase.
// Projectiles are not in the world, so queries never see them.
class PhysicsQueries {
public:
    PhysicsQueries(btCollisionWorld& world, btBroadphaseInterface& broadphase, const std::vector<ColliderEntry*>& looseTriggers)
        : world_(world), broadphase_(broadphase), looseTriggers_(looseTriggers) {}

    // The hits along a ray within maxDistance, nearest first and one per collider; with
    // `all` false only the nearest. Colliders of `ignore` and its children are passed
    // through. `hits` is cleared first.
    void Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers, const SceneObject* ignore, bool all,
              std::vector<RayHit>& hits) const;

    // Every collider touching the sphere, once per collider, in no particular order.
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, bool includeTriggers) const;

    // One report of a ray striking a collider, before they are sorted and merged.
    struct CastReport {
        Collider* collider;
        float fraction;
        glm::vec3 normal;
    };

private:
    btCollisionWorld& world_;
    btBroadphaseInterface& broadphase_;
    const std::vector<ColliderEntry*>& looseTriggers_;
    // Reused by every cast: a camera's aim ray each frame costs no allocation.
    mutable std::vector<CastReport> reports_;
};

}  // namespace engine
