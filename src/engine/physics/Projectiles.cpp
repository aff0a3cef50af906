#include "engine/physics/Projectiles.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Closer than this to a collider's inside counts as having started inside it.
constexpr float kInsideTolerance = 1e-3f;
// A struck projectile rests this far short of the surface, so that its next sweep starts
// outside what it struck.
constexpr float kRestGap = 1e-3f;

// The nearest strike along one sweep, over every candidate it is offered. A collider the
// sphere already overlaps at the start (the muzzle inside its shooter) is passed through:
// it can only have been entered by being placed there, as a strike stops a projectile at
// the surface.
struct NearestStrike : btCollisionWorld::ConvexResultCallback {
    glm::vec3 start{0};
    float radius = 0;
    const btCollisionObject* object = nullptr;
    int part = 0;
    glm::vec3 point{0};
    glm::vec3 normal{0};

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const Collider* c = bullet::ColliderOf(r.m_hitCollisionObject, index);
        if (!c || StartsInside(*c)) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        part = index;
        point = ToGlm(r.m_hitPointLocal);
        normal = ToGlm(n);
        return m_closestHitFraction;
    }

    bool StartsInside(const Collider& c) const {
        const glm::vec3 d = c.ClosestPoint(start) - start;
        const float inside = std::max(radius - kInsideTolerance, 0.0f);
        return glm::dot(d, d) < inside * inside;
    }
};

// The share of velocity kept per step, as the rigid bodies' drag: v *= 1 - drag * dt.
float KeptByDrag(float drag, float dt) { return std::clamp(1.0f - std::max(drag, 0.0f) * dt, 0.0f, 1.0f); }

}  // namespace

Projectiles::Projectiles(btDbvtBroadphase& broadphase)
    : broadphase_(broadphase), stack_(std::make_unique<btAlignedObjectArray<const btDbvtNode*>>()) {}

Projectiles::~Projectiles() = default;

void Projectiles::Add(BodyEntry& body) {
    if (body.projectileIndex != SIZE_MAX) return;
    body.projectileIndex = list_.size();
    list_.push_back(&body);
}

void Projectiles::Remove(BodyEntry& body) {
    const std::size_t i = body.projectileIndex;
    if (i >= list_.size() || list_[i] != &body) return;
    list_[i] = list_.back();
    list_[i]->projectileIndex = i;
    list_.pop_back();
    body.projectileIndex = SIZE_MAX;
}

void Projectiles::Step(float dt, glm::vec3 gravity, std::uint64_t staticsVersion, std::vector<PhysicsEvent>& events) {
    KeepStaticTreeTidy(staticsVersion);
    // A strike's handler runs after the step, so the list stays as it is meanwhile.
    for (BodyEntry* body : list_) Move(*body, dt, gravity, events);
}

void Projectiles::Move(BodyEntry& body, float dt, glm::vec3 gravity, std::vector<PhysicsEvent>& events) {
    const PhysicsBody& rb = *body.physicsBody;
    if (body.resting && body.pushed == glm::vec3(0)) return;
    body.resting = false;
    glm::vec3 v = body.velocity + body.pushed * dt;
    if (rb.gravity) v += gravity * dt;
    v *= KeptByDrag(rb.drag, dt);
    body.pushed = glm::vec3(0);

    Transform& t = body.physicsBody->transform();
    const glm::quat rotation = t.rotation();
    const glm::vec3 offset = rotation * body.offsetPosition;
    const glm::vec3 from = t.position() + offset;
    const glm::vec3 to = from + v * dt;
    body.velocity = v;
    if (to == from) return;

    Strike strike;
    if (!Sweep(from, to, body.sweepRadius, strike)) {
        t.SetPosition(to - offset);
        return;
    }
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    const float travelled = std::max(strike.fraction * length - kRestGap, 0.0f);
    t.SetPosition(from + path * (travelled / length) - offset);
    body.velocity = glm::vec3(0);
    body.resting = true;

    Collider* self = bullet::PartOf(body, 0);
    Collider* other = bullet::ColliderOf(strike.object, strike.part);
    if (!self || !other) return;
    PhysicsEvent e;
    e.kind = PhysicsEvent::Kind::CollisionEnter;
    e.a = Ref<Collider>(self);
    e.b = Ref<Collider>(other);
    e.point = strike.point;
    e.normalOnB = strike.normal;
    e.velocityA = v;
    e.velocityB = bullet::VelocityOf(strike.object);
    events.push_back(std::move(e));
}

// The broadphase grows its tree of things that stay put one insertion at a time, which
// leaves it loose (a level's floor box ends up near the root), and every sweep pays for
// that. Once the static colliders have stopped changing and have settled into that tree,
// it is rebuilt from the top down; that is rare, as scenery seldom changes.
void Projectiles::KeepStaticTreeTidy(std::uint64_t staticsVersion) {
    constexpr int kSettleSteps = 3;  // the broadphase moves still proxies over after two steps
    if (staticsVersion != seenStaticsVersion_) {
        seenStaticsVersion_ = staticsVersion;
        stepsToTidy_ = kSettleSteps;
        return;
    }
    if (stepsToTidy_ > 0 && --stepsToTidy_ == 0) broadphase_.m_sets[btDbvtBroadphase::FIXED_SET].optimizeTopDown();
}

bool Projectiles::Sweep(glm::vec3 from, glm::vec3 to, float radius, Strike& strike) {
    GatherCandidates(from, to, radius);
    if (candidates_.empty()) return false;
    btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), ToBt(from));
    const btTransform end(btQuaternion::getIdentity(), ToBt(to));
    NearestStrike nearest;
    nearest.start = from;
    nearest.radius = radius;
    for (const btCollisionObject* target : candidates_) {
        btCollisionWorld::objectQuerySingle(&sphere, start, end, const_cast<btCollisionObject*>(target),
                                            target->getCollisionShape(), target->getWorldTransform(), nearest, 0);
    }
    if (!nearest.object) return false;
    strike.object = nearest.object;
    strike.part = nearest.part;
    strike.fraction = nearest.m_closestHitFraction;
    strike.point = nearest.point;
    strike.normal = nearest.normal;
    return true;
}

// Every solid collider whose bounds the swept sphere crosses, from both of the
// broadphase's trees (the one of things that move and the one of things that stay put).
// The trees are walked with the path's box; a leaf is then kept only when the path, as a
// ray, crosses its bounds grown by the radius, which spares most narrowphase sweeps.
void Projectiles::GatherCandidates(glm::vec3 from, glm::vec3 to, float radius) {
    candidates_.clear();
    struct Collect : btDbvt::ICollide {
        std::vector<const btCollisionObject*>& found;
        btVector3 from;
        btVector3 inverse;
        unsigned int signs[3];
        btScalar length;
        btVector3 extent;

        Collect(std::vector<const btCollisionObject*>& out, glm::vec3 start, glm::vec3 end, float radius)
            : found(out), from(ToBt(start)), extent(radius, radius, radius) {
            btVector3 direction = ToBt(end) - from;
            length = direction.length();
            direction /= length;
            for (int i = 0; i < 3; ++i) {
                inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
                signs[i] = inverse[i] < 0;
            }
        }
        void Process(const btDbvtNode* leaf) override {
            const btVector3 bounds[2] = {leaf->volume.Mins() - extent, leaf->volume.Maxs() + extent};
            btScalar enter = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, length)) return;
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!bullet::IsTrigger(o)) found.push_back(o);
        }
    } collect(candidates_, from, to, radius);
    const glm::vec3 r(radius);
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(glm::min(from, to) - r), ToBt(glm::max(from, to) + r));
    for (const btDbvt& tree : broadphase_.m_sets) {
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, *stack_, collect);
    }
}

}  // namespace engine
