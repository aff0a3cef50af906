/*
 * Answers ray casts and sphere overlaps from the colliders a Bullet world holds. A cast gives
 * Bullet a collector that filters each report, runs the triggers kept outside the broadphase
 * through the same collector, then sorts the reports and keeps one per collider. An overlap
 * gathers candidates by bounding box and decides by the distance to each collider's nearest point.
 * Casts share the reports_ buffer, so one must finish before the next begins on the same object.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Rays longer than this are cut: a level is far smaller, and Bullet's ray tree works in floats.
constexpr float kMaxRayLength = 1e5f;

// Walks up the parents, so the root itself counts as inside its own hierarchy.
bool InHierarchy(const SceneObject& object, const SceneObject* root) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

struct QueryFilter {
    bool hitTriggers = false;
    const SceneObject* ignore = nullptr;

    bool Accepts(const Collider* c, bool trigger) const {
        if (!c) return false;
        if (trigger && !hitTriggers) return false;
        return !ignore || !InHierarchy(c->object(), ignore);
    }
};

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    using Hit = PhysicsQueries::CastReport;

    RayCollector(QueryFilter filter, bool all, std::vector<Hit>& reports) : hits(reports), filter_(filter), all_(all) {
        // The buffer belongs to PhysicsQueries and still holds the previous cast's reports.
        hits.clear();
    }

    std::vector<Hit>& hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Every box the ray meets is tested, even one entered past the nearest hit so far:
        // Bullet's convex casts can report a hit a little before a shape's box, so skipping
        // those would change which is nearest.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == bullet::kColliderTag) {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            return filter_.Accepts(e->collider.get(), e->trigger);
        }
        if (o->getUserIndex() != bullet::kBodyTag) return false;
        // A body none of whose parts could be reported (the asker's own, mostly: rays start
        // inside it) is not tested either.
        const auto& body = *static_cast<const BodyEntry*>(o->getUserPointer());
        // Parts of a body are solid colliders; its triggers have objects of their own, hence the
        // false.
        return std::any_of(body.parts.begin(), body.parts.end(),
                           [&](const ColliderEntry* part) { return filter_.Accepts(part->collider.get(), false); });
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child index here, which is the part's index in the
        // body; other shapes count as part 0.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = bullet::ColliderOf(r.m_collisionObject, part);
        // Needed again after needsCollision: a body passes there when a single part is acceptable,
        // and the loose triggers never go through it. Returning the fraction unchanged lets the
        // ray carry on past a refused collider.
        if (!filter_.Accepts(c, bullet::IsTrigger(r.m_collisionObject))) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        const Hit hit{c, static_cast<float>(r.m_hitFraction), ToGlm(n)};
        if (all_) {
            hits.push_back(hit);
            m_collisionObject = r.m_collisionObject;
            // The closest fraction stays at 1 here, so colliders behind this one are still
            // reported.
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hits.assign(1, hit);
        }
        return m_closestHitFraction;
    }

private:
    QueryFilter filter_;
    bool all_;
};

}  // namespace

void PhysicsQueries::Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers, const SceneObject* ignore,
                          bool all, std::vector<RayHit>& hits) const {
    hits.clear();
    const float len = glm::length(direction);
    // Written as negations so that NaN is turned away too, along with a zero direction and a
    // distance of zero or less.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return;
    const glm::vec3 dir = direction / len;
    // An infinite maxDistance becomes kMaxRayLength, which keeps the end point finite.
    const float range = std::min(maxDistance, kMaxRayLength);
    RayCollector collector(QueryFilter{hitTriggers, ignore}, all, reports_);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * range);
    world_.rayTest(from, to, collector);
    // These triggers have no broadphase entry, so rayTest cannot find them. Each gets a cheap box
    // test first and then the exact ray test.
    if (hitTriggers) {
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), to);
        for (const ColliderEntry* e : looseTriggers_) {
            btCollisionObject* o = e->object.get();
            btVector3 min, max;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
            btScalar enter = 1;
            btVector3 normal;
            if (!btRayAabb(from, to, min, max, enter, normal)) continue;
            btCollisionWorld::rayTestSingle(start, end, o, o->getCollisionShape(), o->getWorldTransform(), collector);
        }
    }
    std::sort(collector.hits.begin(), collector.hits.end(), [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (const auto& h : collector.hits) {
        // A compound body may report one part twice; the nearest report of each is kept.
        if (std::any_of(hits.begin(), hits.end(), [&](const RayHit& kept) { return kept.collider == h.collider; })) continue;
        RayHit hit;
        hit.collider = h.collider;
        // Fractions run along the cut range: 0.25 of a range of 40 is a distance of 10.
        hit.distance = h.fraction * range;
        hit.point = origin + dir * hit.distance;
        hit.normal = glm::normalize(h.normal);
        hits.push_back(hit);
    }
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(glm::vec3 centre, float radius, bool includeTriggers) const {
    std::vector<Collider*> result;
    // A radius of 0 is allowed and finds the colliders that contain the point; a negative or NaN
    // radius finds nothing.
    if (!(radius >= 0)) return result;
    bullet::AabbCollector candidates;
    broadphase_.aabbTest(ToBt(centre - glm::vec3(radius)), ToBt(centre + glm::vec3(radius)), candidates);
    const float r2 = radius * radius;
    auto test = [&](Collider* c) {
        // ClosestPoint returns the centre itself when it lies inside, giving distance 0. A nearest
        // point offset by (3, 4, 0) gives 25, which a radius of 5 just reaches.
        const glm::vec3 d = c->ClosestPoint(centre) - centre;
        if (glm::dot(d, d) <= r2) result.push_back(c);
    };
    if (includeTriggers) {
        for (const ColliderEntry* e : looseTriggers_) test(e->collider.get());
    }
    for (const btCollisionObject* o : candidates.found) {
        if (o->getUserIndex() == bullet::kColliderTag) {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            if (e->trigger && !includeTriggers) continue;
            test(e->collider.get());
        } else if (o->getUserIndex() == bullet::kBodyTag) {
            // The box that matched is the whole body's, so each part has to be measured by itself.
            for (ColliderEntry* part : static_cast<const BodyEntry*>(o->getUserPointer())->parts) test(part->collider.get());
        }
    }
    return result;
}

}  // namespace engine
