#pragma once

// What the physics sources store in a Bullet object's user fields, and how to get back from
// a Bullet object to our collider. For the physics sources only.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::bullet {

// A collider with a Bullet object of its own: the user pointer is its ColliderEntry.
constexpr int kColliderTag = 1;
// A body's Bullet object: the user pointer is its BodyEntry.
constexpr int kBodyTag = 2;
// Triggers sit in the broadphase for queries but pair with nothing: their overlaps are
// tested by the world, so that any trigger sees any collider.
constexpr int kTriggerGroup = 64;

// Part `index` of a body; its first part when the index means nothing (a single-part body,
// a query that names no part).
inline Collider* PartOf(const BodyEntry& body, int index) {
    if (body.parts.empty()) return nullptr;
    if (body.parts.size() == 1 || index < 0 || index >= static_cast<int>(body.parts.size())) {
        return body.parts[0]->collider.get();
    }
    return body.parts[static_cast<std::size_t>(index)]->collider.get();
}

inline Collider* ColliderOf(const btCollisionObject* o, int part) {
    if (o->getUserIndex() == kColliderTag) return static_cast<const ColliderEntry*>(o->getUserPointer())->collider.get();
    if (o->getUserIndex() == kBodyTag) return PartOf(*static_cast<const BodyEntry*>(o->getUserPointer()), part);
    return nullptr;
}

inline bool IsTrigger(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag && static_cast<const ColliderEntry*>(o->getUserPointer())->trigger;
}

// A body's velocity as a contact reports it: a kinematic body's from its move, a dynamic
// body's as it was before the step; static colliders stand still.
inline glm::vec3 VelocityOf(const btCollisionObject* o) {
    if (o->getUserIndex() != kBodyTag) return glm::vec3(0);
    const auto& body = *static_cast<const BodyEntry*>(o->getUserPointer());
    return body.kinematic ? ToGlm(static_cast<const btRigidBody*>(o)->getLinearVelocity()) : body.velocityBeforeStep;
}

// Every Bullet object whose bounds meet a box; `found` is kept between searches.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace engine::bullet
