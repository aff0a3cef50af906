// The Bullet side of physics, in sections:
//   registration       colliders and bodies entering and leaving the world, their Bullet objects
//   body calls         velocity, pushes, torque, teleports asked for by PhysicsBody
//   sweeping           fast bodies swept against the solids' tree, so nothing tunnels
//   the step           transforms in, one fixed step, bodies written back, contacts and triggers out
//   queries            rays and sphere overlaps (the public face is PhysicsQueries)

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletMemoryPool.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

using bullet::kBodyTag;
using bullet::kColliderTag;
using bullet::kTriggerGroup;
// Box margins eat into tiny boxes; keep them well inside the shape.
constexpr float kBoxMargin = 0.04f;
// Floor for half extents and radii, so that a collider scaled to zero still gives Bullet a shape
// with some size.
constexpr float kMinExtent = 1e-3f;
// Bullet takes mass 0 to mean an immovable body, and projectile pushes divide by mass, so smaller
// masses are raised to this.
constexpr float kMinMass = 1e-4f;
// The widest gap at which a trigger still counts a shape as touched.
constexpr float kTouching = 1e-4f;

// Builds the Bullet shape for the size and kind alone; position and rotation are left for the
// caller to apply. The caller owns the shape and must keep it for as long as a Bullet object
// points to it.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Half extents (0.5, 0.02, 0.5) give a margin of 0.25 * 0.02 = 0.005; a box with no
            // half extent under 0.16 gets the full 0.04.
            box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, kMinExtent);
            // With no straight part between the caps the capsule is just a ball.
            if (s.halfSegment <= 0) return std::make_unique<btSphereShape>(r);
            // Bullet measures a capsule between the centres of its end spheres: halfSegment 0.5
            // and radius 0.5 give h = 1 and a capsule 2 long from end to end.
            const float h = 2 * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// The radius of the largest sphere inside the shape: a body moving further than this in
// one step is swept so it cannot pass through anything.
float InnerRadius(const ColliderShape& s) {
    // A box with half extents (0.5, 0.1, 2) gives 0.1. For a capsule the length does not matter,
    // since its radius limits the sphere.
    if (s.kind == ColliderShape::Kind::Box)
        return std::max(kMinExtent, std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z}));
    return std::max(kMinExtent, s.radius);
}

// The radius of the smallest sphere round the shape's centre that holds all of it.
float OuterRadius(const ColliderShape& s) {
    // A box with half extents (3, 4, 0) gives 5, the distance to its corner; a capsule with radius
    // 0.5 and halfSegment 1 gives 1.5, the distance to the tip of a cap.
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return glm::length(s.halfExtents);
        case ColliderShape::Kind::Sphere:
            return s.radius;
        case ColliderShape::Kind::Capsule:
            return s.radius + s.halfSegment;
    }
    return s.radius;
}

// Positions may differ by up to about 1e-5, since the squared distance is compared. The absolute
// value of the dot product is taken because a quaternion and its negative describe the same
// rotation.
bool SamePose(glm::vec3 p1, const glm::quat& r1, glm::vec3 p2, const glm::quat& r2) {
    const glm::vec3 d = p1 - p2;
    return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(r1, r2)) > 1 - 1e-7f;
}

// A collider on its way out: its object deactivating or the component being destroyed.
bool Going(const Collider& c) { return !c.enabled() || !c.object().live() || c.removing(); }

// Every collider of the live part of a hierarchy, without gathering them first: bodies
// come and go with every pooled bullet, and this must not allocate.
template <typename Fn>
void ForEachLiveCollider(const SceneObject& o, Fn&& fn) {
    // An object that is not live ends the walk for its whole subtree. Disabled colliders on live
    // objects are still passed to fn, so a caller that minds must check for itself.
    if (!o.live()) return;
    const auto& components = o.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* c = dynamic_cast<Collider*>(components[i].get());
        if (c && !c->removing()) fn(*c);
    }
    for (const auto& child : o.children()) ForEachLiveCollider(*child, fn);
}

// Tells whether a component may be registered now, even if its OnActivate has yet to run.
bool CanGoLive(const Component& c) { return c.enabled() && c.object().live(); }

// Moves bodies as Bullet does, except that a body going further in one step than its
// swept radius is stopped at its first hit along the way (the contact then stops it in the
// next step). Bullet's own continuous mode would sweep against every body in the world
// twice per step, and stretch every fast body's bounds over its whole path.
class SweptWorld : public btDiscreteDynamicsWorld {
public:
    using Sweeper = std::function<bool(btRigidBody&, const btTransform&, float&)>;
    SweptWorld(btCollisionDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c) {
        // Bullet's continuous mode stays off because integrateTransforms below does the sweeping.
        getDispatchInfo().m_useContinuous = false;
    }
    void SetSweeper(Sweeper sweeper) { sweeper_ = std::move(sweeper); }

protected:
    // Bullet would build contacts ahead of fast bodies here. The sweep takes their place, so this
    // just releases any that are left.
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    // Takes over Bullet's move at the end of a step. Each awake dynamic body is predicted forward,
    // fast ones are cut short at the sweeper's first hit, and the resulting pose is applied.
    void integrateTransforms(btScalar timeStep) override {
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            body.setHitFraction(1);
            if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
            body.predictIntegratedTransform(timeStep, predicted);
            const btScalar motion = (predicted.getOrigin() - body.getWorldTransform().getOrigin()).length2();
            float fraction = 1;
            // Both sides are squared distances. A body with threshold 0, such as a compound one,
            // is not swept. With radius 0.25, a body at 20 m/s moves 0.4 in 0.02 s, and 0.16 >
            // 0.0625 calls for a sweep.
            if (body.getCcdSquareMotionThreshold() > 0 && motion > body.getCcdSquareMotionThreshold() &&
                sweeper_(body, predicted, fraction)) {
                // Predicting again over the shorter time cuts the turn along with the move, while
                // the velocity stays whole for the contact to deal with. A fraction of 0.5 in a
                // 0.02 s step moves the body for 0.01 s.
                body.predictIntegratedTransform(timeStep * fraction, predicted);
            }
            body.proceedToTransform(predicted);
        }
    }

private:
    Sweeper sweeper_;
};

}  // namespace

// Which parts of `other` a trigger touches.
struct PhysicsWorld::OverlapCollector : btCollisionWorld::ContactResultCallback {
    // Must be set, and parts cleared, before each test; PartsTouching does both.
    const btCollisionObject* other = nullptr;
    std::vector<int> parts;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        // Bullet can report points that are still some way apart, so near misses are dropped here.
        if (cp.getDistance() > kTouching) return 0;
        // Bullet may hand over the two objects in either order, so the index is taken from
        // whichever side is `other`. Several points on one part add it once.
        const int part = w0->getCollisionObject() == other ? index0 : index1;
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
        return 0;
    }
};

// The first Bullet object: the pool takes Bullet's memory from before anything is allocated.
std::unique_ptr<btCollisionConfiguration> PhysicsWorld::MakeConfiguration() {
    BulletMemoryPool::Install();
    return std::make_unique<btDefaultCollisionConfiguration>();
}

// Members are initialised in the order the class declares them, and the dispatcher, solver, world
// and queries are used by pointer or reference in later ones. Their declaration order therefore
// has to follow that dependency.
PhysicsWorld::PhysicsWorld()
    : configuration_(MakeConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SweptWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      sweepTargets_(std::make_unique<btDbvt>()),
      sweepStack_(std::make_unique<btAlignedObjectArray<const btDbvtNode*>>()),
      sweepManifolds_(std::make_unique<btAlignedObjectArray<btPersistentManifold*>>()),
      queries_(std::make_unique<PhysicsQueries>(*world_, *broadphase_, taggedTriggers_)),
      projectiles_(std::make_unique<Projectiles>(static_cast<btDbvtBroadphase&>(*broadphase_))),
      candidates_(std::make_unique<bullet::AabbCollector>()),
      overlap_(std::make_unique<OverlapCollector>()) {
    // The targets are refreshed on demand, so a step without a fast body pays nothing for it.
    // Further sweeps in the same step find the stale list already empty. The lambda holds `this`,
    // so the world object must stay where it is.
    static_cast<SweptWorld&>(*world_).SetSweeper([this](btRigidBody& body, const btTransform& to, float& fraction) {
        RefreshSweepTargets();
        return Sweep(body, to, fraction);
    });
    // Bullets leave their bounds every step: finding all new pairs in one pass of the tree
    // is cheaper than searching it again for each body that moved.
    static_cast<btDbvtBroadphase&>(*broadphase_).m_deferedcollide = true;
    // Pairs whose bounds have parted are dropped in the step they part, not a tenth of
    // them per step: stale pairs would each cost a narrowphase test every step meanwhile.
    static_cast<btDbvtBroadphase&>(*broadphase_).m_cupdates = 100;
    // Puts Bullet in agreement with gravity_ from the start, since Step passes gravity on just
    // when it changes.
    world_->setGravity(ToBt(gravity_));
    // Static colliders are moved (and their bounds refreshed) only when their transform moves.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies go before colliders because a Bullet body points to shapes owned by the collider
    // entries. Components may outlive this world, so their entry_ pointers are cleared as well.
    for (auto& body : bodies_) {
        DestroyBody(*body);
        if (PhysicsBody* rb = body->physicsBody.get()) rb->entry_ = nullptr;
    }
    for (auto& entry : colliders_) {
        DestroyOwnObject(*entry);
        if (Collider* c = entry->collider.get()) c->entry_ = nullptr;
    }
}

// ---- registration ----

void PhysicsWorld::Register(Collider& collider) {
    // A collider can already have been registered by its body's walk before its own OnActivate
    // runs, in which case this call does nothing.
    if (collider.entry_ || collider.destroyed_) return;
    std::unique_ptr<ColliderEntry> owned = TakeColliderEntry();
    ColliderEntry& entry = *owned;
    entry.collider = Ref<Collider>(collider);
    entry.trigger = collider.trigger;
    // Only a trigger keeps a tag; on a solid collider the field has no effect.
    entry.onlyTag = collider.trigger ? collider.onlyTag : std::string();
    entry.index = colliders_.size();
    // The entry must be linked and listed before Attach. Attaching may register the body, whose
    // walk over its colliders reads entry_ and would otherwise register this one a second time.
    collider.entry_ = &entry;
    colliders_.push_back(std::move(owned));
    Attach(entry);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    // Exits are gathered while the pairs still exist but delivered last, when the collider is
    // fully out of the world. Handlers may then register or remove colliders themselves.
    std::vector<PhysicsEvent> exits;
    ForgetPairs(collider, exits);
    Detach(*entry);
    collider.entry_ = nullptr;
    RemoveColliderEntry(*entry);
    // During a scene unload the exits are dropped; the next Step ends that state.
    if (!unloading_) DeliverPhysicsEvents(exits);
}

void PhysicsWorld::RemoveColliderEntry(ColliderEntry& entry) {
    // Removes by moving the last entry into the gap, so no search is needed but the order of
    // colliders_ changes. Taking out index 1 of 4 puts the entry from index 3 at 1, and its index
    // must be updated to match.
    const std::size_t i = entry.index;
    std::unique_ptr<ColliderEntry> owned = std::move(colliders_[i]);
    if (i + 1 != colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
    *owned = ColliderEntry{};
    // The entry was reset first, so the next collider to use it finds no old shape, body or part
    // number.
    spareColliders_.push_back(std::move(owned));
}

// Entries are kept for reuse once they go, so that a pooled bullet coming back into play
// costs no allocation.
std::unique_ptr<ColliderEntry> PhysicsWorld::TakeColliderEntry() {
    if (spareColliders_.empty()) return std::make_unique<ColliderEntry>();
    std::unique_ptr<ColliderEntry> entry = std::move(spareColliders_.back());
    spareColliders_.pop_back();
    return entry;
}

std::unique_ptr<BodyEntry> PhysicsWorld::TakeBodyEntry() {
    if (spareBodies_.empty()) return std::make_unique<BodyEntry>();
    std::unique_ptr<BodyEntry> entry = std::move(spareBodies_.back());
    spareBodies_.pop_back();
    return entry;
}

void PhysicsWorld::KeepBodyEntry(std::unique_ptr<BodyEntry> entry) {
    // The lists keep their room for the next body.
    std::vector<ColliderEntry*> parts = std::move(entry->parts);
    // Both lists are moved out before the entry is reset, as the reset would give up their memory,
    // and go back in empty.
    std::vector<ColliderEntry*> triggers = std::move(entry->triggers);
    *entry = BodyEntry{};
    parts.clear();
    triggers.clear();
    entry->parts = std::move(parts);
    entry->triggers = std::move(triggers);
    spareBodies_.push_back(std::move(entry));
}

void PhysicsWorld::Register(PhysicsBody& physicsBody) {
    // Attach and the body's own Entry() can both come here early, so a second call has to do
    // nothing.
    if (physicsBody.entry_ || physicsBody.destroyed_) return;
    std::unique_ptr<BodyEntry> owned = TakeBodyEntry();
    BodyEntry& body = *owned;
    body.physicsBody = Ref<PhysicsBody>(physicsBody);
    body.index = bodies_.size();
    physicsBody.entry_ = &body;
    bodies_.push_back(std::move(owned));
    anyDirty_ = true;
    // Colliders below it now belong to it, including ones whose OnActivate is still to come.
    ForEachLiveCollider(physicsBody.object(), [&](Collider& c) {
        // A collider below a nearer body belongs to that one and is left alone.
        if (c.body() != &physicsBody) return;
        if (ColliderEntry* e = c.entry_) {
            // Already attached to this body, for example by a registration nested within this
            // walk.
            if (e->body == &body) return;
            // Until now the collider was static, on a body further up, or not attached yet. Detach
            // clears the old state so that Attach can choose afresh.
            Detach(*e);
            Attach(*e);
        } else if (CanGoLive(c)) {
            // Registering it now lets a push that comes before its OnActivate meet the complete
            // shape; that later OnActivate then finds entry_ set.
            Register(c);
        }
    });
}

void PhysicsWorld::Unregister(PhysicsBody& physicsBody) {
    BodyEntry* body = physicsBody.entry_;
    if (!body) return;
    // Cleared before the colliders are attached again, so that Attach cannot hand them the entry
    // that is being taken apart.
    physicsBody.entry_ = nullptr;
    DestroyBody(*body);
    const std::size_t i = body->index;
    std::unique_ptr<BodyEntry> owned = std::move(bodies_[i]);
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    // Its colliders stay: they join a body further up, or become static.
    for (auto* members : {&owned->parts, &owned->triggers}) {
        // Every member is cut loose before any is attached again. Attaching one can register a
        // body further up, whose walk visits the others; if they still pointed here, Detach would
        // erase from the list being walked.
        for (ColliderEntry* e : *members) {
            DestroyOwnObject(*e);
            if (e->trigger) std::erase(triggers_, e);
            e->body = nullptr;
            e->part = -1;
        }
    }
    for (auto* members : {&owned->parts, &owned->triggers}) {
        for (ColliderEntry* e : *members) {
            Collider* c = e->collider.get();
            // When the whole object is going, its colliders leave at once rather than first
            // becoming static and being announced to the static listener.
            if (Going(*c)) {
                Unregister(*c);
            } else {
                Attach(*e);
            }
        }
    }
    KeepBodyEntry(std::move(owned));
}

void PhysicsWorld::Attach(ColliderEntry& entry) {
    PhysicsBody* rb = entry.collider->body();
    // Colliders may activate before their body. The body is then registered here, and its walk
    // usually attaches this entry on the way, which the next line checks.
    if (rb && !rb->entry_ && !rb->destroyed_ && CanGoLive(*rb)) Register(*rb);
    if (entry.body || entry.object) return;  // registering the body attached it already
    BodyEntry* body = rb ? rb->entry_ : nullptr;
    entry.body = body;
    // A solid collider on a body gets no Bullet object of its own. It becomes a numbered part, and
    // its shape is made when the body is next built.
    if (body && !entry.trigger) {
        DestroyBody(*body);  // it holds the old set of part shapes
        entry.part = static_cast<int>(body->parts.size());
        body->parts.push_back(&entry);
        // Set here as well, because DestroyBody returns early without marking a body that was
        // never built.
        body->dirty = true;
        anyDirty_ = true;
        return;
    }
    // Triggers get their own object even when they ride on a body, as do solid colliders without
    // one.
    BuildOwnObject(entry);
    if (entry.trigger) triggers_.push_back(&entry);
    if (body) {
        body->triggers.push_back(&entry);
    } else if (!entry.trigger) {
        // Only solid colliders without a body are announced as statics.
        Notify(entry, true);
    }
}

void PhysicsWorld::Detach(ColliderEntry& entry) {
    BodyEntry* body = entry.body;
    if (entry.part >= 0 && body) {
        // The Bullet body goes first, as it uses the shape of the part that is leaving.
        DestroyBody(*body);
        auto& parts = body->parts;
        parts.erase(parts.begin() + entry.part);
        // Part numbers double as child indices in the compound, which contacts and rays report
        // back, so they must stay equal to the positions in the list. Removing part 1 of 3 turns
        // part 2 into part 1.
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->part = static_cast<int>(i);
        body->dirty = true;
        anyDirty_ = true;
    } else {
        // Worked out before DestroyOwnObject, which clears entry.object.
        const bool wasStatic = entry.object && !body && !entry.trigger;
        DestroyOwnObject(entry);
        if (body) std::erase(body->triggers, &entry);
        if (entry.trigger) std::erase(triggers_, &entry);
        if (wasStatic) Notify(entry, false);
    }
    entry.body = nullptr;
    entry.part = -1;
}

void PhysicsWorld::Notify(ColliderEntry& entry, bool added) {
    // Counted even with no listener, because Step passes the version on to the projectiles.
    ++staticsVersion_;
    if (staticListener_) staticListener_(*entry.collider, added);
}

void PhysicsWorld::RemoveOwnObject(ColliderEntry& entry) {
    if (!entry.object) return;
    // The broadphase handle tells how the object was added: one without it is a tagged trigger,
    // listed in taggedTriggers_ instead of the world.
    if (entry.object->getBroadphaseHandle()) {
        world_->removeCollisionObject(entry.object.get());
    } else {
        std::erase(taggedTriggers_, &entry);
    }
    entry.object.reset();
}

void PhysicsWorld::BuildOwnObject(ColliderEntry& entry) {
    const ColliderShape s = entry.collider->WorldShape();
    entry.shape = MakeShape(s);
    // The synced values record what the Bullet object was built from, so that SyncOwnObject can
    // tell later whether it has to act.
    entry.builtScale = entry.collider->transform().worldScale();
    entry.syncedPosition = s.position;
    entry.syncedRotation = s.rotation;
    entry.syncedMoves = entry.collider->transform().moves();
    // Counts as a move, so a trigger that touched the old shape tests the new one instead of
    // assuming the overlap holds.
    entry.movedAt = stepCount_;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape.get());
    object->setWorldTransform(ToBt(s.position, s.rotation));
    object->setUserPointer(&entry);
    object->setUserIndex(kColliderTag);
    if (entry.trigger) {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_STATIC_OBJECT);
        // A trigger that waits for one tag tests the tagged colliders itself; out of the
        // broadphase, its bounds (often large, often moving) cost the tree nothing.
        if (entry.onlyTag.empty()) {
            // A mask of 0 means Bullet forms no pairs for it. Box queries on the broadphase still
            // find it, and the trigger pass and the sphere overlaps rely on that.
            world_->addCollisionObject(object.get(), kTriggerGroup, 0);
        } else {
            taggedTriggers_.push_back(&entry);
        }
    } else {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Statics pair with everything but other statics, so level geometry lying against itself
        // costs no tests.
        world_->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    // Asleep, so the world leaves its bounds alone until we move it.
    object->setActivationState(ISLAND_SLEEPING);
    entry.object = std::move(object);
    // Solids also enter the sweep tree, where fast bodies look for something to hit; triggers must
    // not stop them.
    if (!entry.trigger) PlaceSweepTarget(entry.sweepLeaf, *entry.object);
}

void PhysicsWorld::DestroyOwnObject(ColliderEntry& entry) {
    // The tree and the world let go of the object before it is freed, and the object goes before
    // the shape it points to.
    RemoveSweepTarget(entry.sweepLeaf);
    RemoveOwnObject(entry);
    if (entry.part < 0) entry.shape.reset();
}

// Takes the body out of Bullet or out of the projectiles and marks it for rebuilding. Its velocity
// is saved first so that a rebuilt body carries on moving. A body that was never built has no
// velocity to save and returns early.
void PhysicsWorld::DestroyBody(BodyEntry& body) {
    RemoveSweepTarget(body.sweepLeaf);
    if (body.sweepStale) {
        body.sweepStale = false;
        // The stale list holds plain pointers to entries, so this one must leave it before the
        // entry is reused.
        std::erase(staleSweepTargets_, &body);
    }
    if (body.projectile) {
        body.savedVelocity = body.velocity;
        body.savedAngularVelocity = glm::vec3(0);
        projectiles_->Remove(body);
        body.projectile = false;
        body.dirty = true;
        anyDirty_ = true;
        return;
    }
    if (!body.body) return;
    body.savedVelocity = ToGlm(body.body->getLinearVelocity());
    body.savedAngularVelocity = ToGlm(body.body->getAngularVelocity());
    // Removed from the world before it is freed, and freed before the compound shape it points to.
    world_->removeRigidBody(body.body.get());
    body.body.reset();
    body.compound.reset();
    body.dirty = true;
    anyDirty_ = true;
}

// Makes the Bullet body afresh from the component, its transform and its parts. It runs lazily,
// from Ready or Flush, so that several changes to a body's colliders cost a single build.
void PhysicsWorld::BuildBody(BodyEntry& body) {
    // Must come first: the part shapes replaced below may still be in use by the old body.
    DestroyBody(body);
    PhysicsBody& rb = *body.physicsBody;
    if (rb.projectile && !rb.kinematic) {
        BuildProjectile(body);
        return;
    }
    const Transform& t = rb.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const glm::quat inverse = glm::inverse(rotation);
    float innerRadius = 0;
    for (ColliderEntry* part : body.parts) {
        const ColliderShape s = part->collider->WorldShape();
        part->shape = MakeShape(s);
        part->builtScale = part->collider->transform().worldScale();
        // Each part's pose is turned into the body's frame. For an unrotated body at (1, 0, 0), a
        // part at (1, 2, 0) is at (0, 2, 0).
        part->localPosition = inverse * (s.position - position);
        part->localRotation = inverse * s.rotation;
        innerRadius = InnerRadius(s);
    }

    btCollisionShape* shape = nullptr;
    body.offsetPosition = glm::vec3(0);
    body.offsetRotation = glm::quat(1, 0, 0, 0);
    // A single shape is used directly, without a compound. Bullet's origin then sits at the
    // collider's centre, and the offset records how far that is from the object; a centre at (0,
    // 0.5, 0) on an unscaled object gives an offset of 0.5 up.
    if (body.parts.size() == 1) {
        shape = body.parts[0]->shape.get();
        body.offsetPosition = body.parts[0]->localPosition;
        body.offsetRotation = body.parts[0]->localRotation;
    } else if (body.parts.size() > 1) {
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
        // Children are added in part order, so that a child index reported by Bullet is also an
        // index into body.parts.
        for (ColliderEntry* part : body.parts) {
            body.compound->addChildShape(ToBt(part->localPosition, part->localRotation), part->shape.get());
        }
        shape = body.compound.get();
    } else {
        // A body with no solid colliders still gets a Bullet body, so it can move and be pushed.
        if (!body.empty) body.empty = std::make_unique<btEmptyShape>();
        shape = body.empty.get();
    }

    body.kinematic = rb.kinematic;
    body.mass = std::max(rb.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!body.kinematic) shape->calculateLocalInertia(body.mass, inertia);
    // Bullet expects mass 0 for a kinematic body, whatever the component's mass field says.
    btRigidBody::btRigidBodyConstructionInfo info(body.kinematic ? 0 : body.mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(position, rotation) * ToBt(body.offsetPosition, body.offsetRotation);
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body.body;
    b.setUserPointer(&body);
    b.setUserIndex(kBodyTag);
    if (body.kinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping kinematic body would stop taking its velocity from its moves, so it is kept
        // awake.
        b.setActivationState(DISABLE_DEACTIVATION);
    } else if (body.parts.size() == 1) {
        // The sweep uses one sphere at Bullet's origin, which is the centre of the shape when
        // there is a single part. A compound keeps the threshold at 0 and is not swept.
        b.setCcdMotionThreshold(innerRadius);
        b.setCcdSweptSphereRadius(innerRadius);
    }
    body.gravity = rb.gravity;
    // The flag has to be set before addRigidBody, which otherwise gives the body the world's
    // gravity.
    if (!body.gravity) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&b);
    // Kinematic bodies join the statics as sweep targets; dynamic ones do not, so fast bodies are
    // not swept against each other.
    if (body.kinematic) PlaceSweepTarget(body.sweepLeaf, b);
    if (!body.gravity) b.setGravity(btVector3(0, 0, 0));
    // An ordinary drag value differs from -1, so ApplyFields sees a change and sets the damping on
    // the new body.
    body.drag = -1;  // applied below
    body.angularDrag = -1;
    if (!body.kinematic) {
        // Puts back what DestroyBody saved, so a change of colliders does not stop a moving body.
        b.setLinearVelocity(ToBt(body.savedVelocity));
        b.setAngularVelocity(ToBt(body.savedAngularVelocity));
    }
    body.writtenPosition = position;
    body.writtenRotation = rotation;
    body.dirty = false;
    // The kind was copied from the component just above, so this sets the damping and does not
    // start another build.
    ApplyFields(body);
}

// A projectile's sphere is centred on its single collider, or on its object when it has
// several, and reaches round all of them.
void PhysicsWorld::BuildProjectile(BodyEntry& body) {
    const Transform& t = body.physicsBody->transform();
    const glm::vec3 position = t.position();
    const glm::quat inverse = glm::inverse(t.rotation());
    body.offsetPosition = glm::vec3(0);
    body.offsetRotation = glm::quat(1, 0, 0, 0);
    if (body.parts.size() == 1) body.offsetPosition = inverse * (body.parts[0]->collider->WorldShape().position - position);
    // The radius grows until the sphere holds each part: a part with outer radius 0.1 centred 0.3
    // away needs 0.4. Without any parts it stays at kMinExtent.
    float radius = kMinExtent;
    for (ColliderEntry* part : body.parts) {
        const ColliderShape s = part->collider->WorldShape();
        part->builtScale = part->collider->transform().worldScale();
        const glm::vec3 local = inverse * (s.position - position);
        radius = std::max(radius, OuterRadius(s) + glm::length(local - body.offsetPosition));
    }
    body.sweepRadius = radius;
    body.projectile = true;
    body.kinematic = false;
    // Takes over the saved velocity, so a rigid body switched to a projectile in flight keeps its
    // speed.
    body.velocity = body.savedVelocity;
    body.pushed = glm::vec3(0);
    body.resting = false;
    body.dirty = false;
    projectiles_->Add(body);
}

void PhysicsWorld::ApplyFields(BodyEntry& body) {
    PhysicsBody& rb = *body.physicsBody;
    // A change between rigid, kinematic and projectile needs a different object, not just new
    // settings. The kinematic flag wins when both are set.
    if (rb.kinematic != body.kinematic || (rb.projectile && !rb.kinematic) != body.projectile) {
        if (rb.kinematic) body.savedVelocity = body.savedAngularVelocity = glm::vec3(0);
        DestroyBody(body);
        // DestroyBody has just saved the old body's velocity, so it is cleared again for a body
        // turning kinematic. The other changes of kind keep the saved speed.
        if (rb.kinematic) body.savedVelocity = body.savedAngularVelocity = glm::vec3(0);
        BuildBody(body);
        return;
    }
    if (body.projectile) return;  // it reads its body's fields at every step
    btRigidBody& b = *body.body;
    const float mass = std::max(rb.mass, kMinMass);
    if (!body.kinematic && mass != body.mass) {
        body.mass = mass;
        // Inertia scales with mass, so both are set together; changing just the mass would leave
        // the body turning as though it had the old one.
        btVector3 inertia(0, 0, 0);
        b.getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.setMassProps(mass, inertia);
        b.updateInertiaTensor();
    }
    if (rb.gravity != body.gravity) {
        body.gravity = rb.gravity;
        if (body.gravity) {
            // Clearing the flag is not enough: the body keeps its zero gravity until it is given
            // the world's.
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(ToBt(gravity_));
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // The flag stops later updates from the world but leaves the gravity already stored on
            // the body, so that is set to zero too.
            b.setGravity(btVector3(0, 0, 0));
        }
        // A body asleep in mid-air or on the floor has to wake to notice the change.
        b.activate(true);
    }
    if (rb.drag != body.drag || rb.angularDrag != body.angularDrag) {
        body.drag = rb.drag;
        body.angularDrag = rb.angularDrag;
        // Drag takes the same share of velocity per fixed step as v *= 1 - drag * dt;
        // Bullet's damping is the share lost per second.
        auto damping = [](float drag) {
            // The 0.02 and 50 are the fixed step and the steps in a second. Drag 1 keeps 0.98 per
            // step and 0.98^50 = 0.364 per second, so damping is 0.636. Drag 50 or more keeps
            // nothing, and a negative drag counts as 0.
            const float keep = std::clamp(1.0f - std::max(drag, 0.0f) * 0.02f, 0.0f, 1.0f);
            return std::clamp(1.0f - std::pow(keep, 50.0f), 0.0f, 1.0f);
        };
        b.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
}

// Drops each pair the collider is in and adds an exit for its trigger overlaps, oldest overlap
// first. Contacts end without an event, and a collider that returns is reported as a new contact.
void PhysicsWorld::ForgetPairs(Collider& collider, std::vector<PhysicsEvent>& exits) {
    std::vector<std::pair<std::uint64_t, PhysicsEvent>> ordered;
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (it->first.first == &collider || it->first.second == &collider) {
            PhysicsEvent e;
            e.kind = PhysicsEvent::Kind::TriggerExit;
            // Copied out before the erase below destroys the pair.
            e.a = it->second.a;
            e.b = it->second.b;
            ordered.emplace_back(it->second.since, std::move(e));
            it = triggerPairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [since, e] : ordered) exits.push_back(std::move(e));
    contacts_.erase_if([&](const auto& entry) { return entry.first.first == &collider || entry.first.second == &collider; });
}

// ---- body calls ----

BodyEntry* PhysicsWorld::Ready(BodyEntry& body) {
    // Each body call passes through here first, so it acts on a body that matches the component's
    // fields as they are now. BuildBody applies the fields itself, hence one or the other.
    if (body.dirty)
        BuildBody(body);
    else
        ApplyFields(body);
    return body.body || body.projectile ? &body : nullptr;
}

glm::vec3 PhysicsWorld::Velocity(BodyEntry& body) {
    if (!Ready(body)) return glm::vec3(0);
    return body.projectile ? body.velocity : ToGlm(body.body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyEntry& body, glm::vec3 velocity) {
    if (!Ready(body) || body.kinematic) return;
    if (body.projectile) {
        body.velocity = velocity;
        // A projectile that came to rest where it struck starts moving again.
        body.resting = false;
        return;
    }
    body.body->setLinearVelocity(ToBt(velocity));
    // Bullet skips sleeping bodies, so without this a new velocity would have no effect.
    body.body->activate(true);
}

// Projectiles do not turn.
glm::vec3 PhysicsWorld::AngularVelocity(BodyEntry& body) {
    return Ready(body) && body.body ? ToGlm(body.body->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetAngularVelocity(BodyEntry& body, glm::vec3 velocity) {
    if (!Ready(body) || body.kinematic || body.projectile) return;
    body.body->setAngularVelocity(ToBt(velocity));
    body.body->activate(true);
}

void PhysicsWorld::ApplyForce(BodyEntry& body, glm::vec3 force, PushKind mode) {
    if (!Ready(body) || body.kinematic) return;
    if (body.projectile) {
        // Read from the component, as a projectile has no Bullet body to hold its mass.
        const float mass = std::max(body.physicsBody->mass, kMinMass);
        switch (mode) {
            case PushKind::Force:
                // Kept as an acceleration until the projectiles' next step: a force of 10 on mass
                // 2 adds 5. Impulses below change the velocity at once.
                body.pushed += force / mass;
                break;
            case PushKind::Acceleration:
                body.pushed += force;
                break;
            case PushKind::Impulse:
                body.velocity += force / mass;
                break;
            case PushKind::SpeedChange:
                body.velocity += force;
                break;
        }
        body.resting = false;
        return;
    }
    btRigidBody& b = *body.body;
    switch (mode) {
        case PushKind::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case PushKind::Acceleration:
            // Bullet divides by mass again, so an acceleration of 3 on mass 2 goes in as a force
            // of 6.
            b.applyCentralForce(ToBt(force * body.mass));
            break;
        case PushKind::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case PushKind::SpeedChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
    b.activate(true);
}

void PhysicsWorld::ApplyTorque(BodyEntry& body, glm::vec3 torque, PushKind mode) {
    if (!Ready(body) || body.kinematic || body.projectile) return;
    btRigidBody& b = *body.body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case PushKind::Force:
            b.applyTorque(t);
            break;
        case PushKind::Acceleration:
            // Torque is inertia times angular acceleration. Bullet stores the inverse inertia in
            // world space, so it is inverted back here.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
        case PushKind::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case PushKind::SpeedChange:
            b.setAngularVelocity(b.getAngularVelocity() + t);
            break;
    }
    b.activate(true);
}

glm::vec3 PhysicsWorld::CentreOfMass(BodyEntry& body) {
    const Transform& t = body.physicsBody->transform();
    if (!Ready(body)) return t.position();
    if (body.projectile) return t.position() + t.rotation() * body.offsetPosition;
    // Bullet's origin includes the offset, so for one collider this is the collider's centre, not
    // the object's position.
    return ToGlm(body.body->getCenterOfMassPosition());
}

void PhysicsWorld::Teleport(BodyEntry& body) {
    // A projectile starts its next sweep from wherever its transform is.
    if (!Ready(body) || body.projectile) return;
    const Transform& t = body.physicsBody->transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const btTransform pose = ToBt(position, rotation) * ToBt(body.offsetPosition, body.offsetRotation);
    btRigidBody& b = *body.body;
    b.setWorldTransform(pose);
    // The interpolation pose moves as well, so the jump is not taken for motion.
    b.setInterpolationWorldTransform(pose);
    b.activate(true);
    // Refreshes the bounds at once, so queries before the next step find the body in its new
    // place.
    world_->updateSingleAabb(&b);
    // Recorded as already written, or SyncBodiesIn would see a moved transform and teleport the
    // body again.
    body.writtenPosition = position;
    body.writtenRotation = rotation;
}

void PhysicsWorld::Flush() {
    if (!anyDirty_) return;
    // Cleared before the loop because BuildBody may set it again through DestroyBody. That costs a
    // further look through the bodies at the next Flush and loses no rebuild.
    anyDirty_ = false;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i]->dirty) BuildBody(*bodies_[i]);
    }
}

// ---- sweeping fast bodies ----

void PhysicsWorld::PlaceSweepTarget(btDbvtNode*& leaf, const btCollisionObject& object) {
    // Inserts the object's box into the sweep tree, or moves its leaf if it has one. The leaf
    // holds the object's address, so a replaced object must have its old leaf removed first, as
    // SyncOwnObject does.
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    if (leaf) {
        sweepTargets_->update(leaf, volume);
    } else {
        leaf = sweepTargets_->insert(volume, const_cast<btCollisionObject*>(&object));
    }
}

void PhysicsWorld::RefreshSweepTargets() {
    for (BodyEntry* body : staleSweepTargets_) {
        body->sweepStale = false;
        // The body may have lost its Bullet object or its leaf since it was listed, and then there
        // is nothing to move.
        if (body->body && body->sweepLeaf) PlaceSweepTarget(body->sweepLeaf, *body->body);
    }
    staleSweepTargets_.clear();
}

void PhysicsWorld::RemoveSweepTarget(btDbvtNode*& leaf) {
    if (leaf) sweepTargets_->remove(leaf);
    leaf = nullptr;
}

// Moves a sphere along the body's path and reports the earliest solid in the way. Returns false,
// leaving fraction alone, when the path is free.
bool PhysicsWorld::Sweep(btRigidBody& body, const btTransform& to, float& fraction) const {
    const btScalar radius = body.getCcdSweptSphereRadius();
    const btTransform from = body.getWorldTransform();
    // Keeps the starting rotation, since a sphere's path does not depend on it.
    const btTransform end(from.getBasis(), to.getOrigin());
    btVector3 min = from.getOrigin(), max = from.getOrigin();
    min.setMin(end.getOrigin());
    max.setMax(end.getOrigin());
    const btVector3 r(radius, radius, radius);
    struct Candidates : btDbvt::ICollide {
        std::vector<btCollisionObject*>& found;
        explicit Candidates(std::vector<btCollisionObject*>& out) : found(out) {}
        void Process(const btDbvtNode* leaf) override { found.push_back(static_cast<btCollisionObject*>(leaf->data)); }
    } candidates(sweepFound_);
    sweepFound_.clear();
    // The tree is asked for a box round the whole path, grown by the radius: a path from x = 0 to
    // x = 4 with radius 0.5 covers x from -0.5 to 4.5.
    sweepTargets_->collideTVNoStackAlloc(sweepTargets_->m_root, btDbvtVolume::FromMM(min - r, max + r), *sweepStack_, candidates);
    if (sweepFound_.empty()) return false;

    btSphereShape sphere(radius);
    btCollisionWorld::ClosestConvexResultCallback closest(from.getOrigin(), end.getOrigin());
    btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
    btAlignedObjectArray<btPersistentManifold*>& manifolds = *sweepManifolds_;
    for (btCollisionObject* target : sweepFound_) {
        // Already touching it: the contact deals with that, and sweeping would pin the body.
        if (btBroadphasePair* pair = pairs->findPair(body.getBroadphaseHandle(), target->getBroadphaseHandle());
            pair && pair->m_algorithm) {
            // The pair's algorithm holds the manifolds of the last collision pass. A pair without
            // one has not been tested yet, so it is swept like any other.
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            bool touching = false;
            for (int i = 0; i < manifolds.size() && !touching; ++i) touching = manifolds[i]->getNumContacts() > 0;
            if (touching) continue;
        }
        // The one callback goes through all targets, so it ends up with the smallest fraction
        // among them.
        btCollisionWorld::objectQuerySingle(&sphere, from, end, target, target->getCollisionShape(), target->getWorldTransform(),
                                            closest, 0);
    }
    // A hit at the very end of the path does not shorten the move.
    if (!closest.hasHit() || closest.m_closestHitFraction >= 1) return false;
    fraction = closest.m_closestHitFraction;
    return true;
}

// ---- the step ----

void PhysicsWorld::Step(float dt, glm::vec3 gravity) {
    // Raised first, because pairs, moves and tag lists are stamped with this number and compared
    // with it during the step.
    ++stepCount_;
    unloading_ = false;
    if (gravity != gravity_) {
        gravity_ = gravity;
        world_->setGravity(ToBt(gravity));
    }
    // Bodies are rebuilt before anything is synced, so that the sync below works on current Bullet
    // objects.
    Flush();
    SyncStatics();
    SyncBodiesIn();
    // With 0 substeps Bullet takes dt as one step of exactly that length and keeps no time over
    // for later.
    world_->stepSimulation(dt, 0);
    WriteBodiesBack();
    events_.clear();
    if (!projectiles_->empty()) {
        // Projectiles sweep against where everything is after the step.
        world_->updateAabbs();
        projectiles_->Step(dt, gravity_, staticsVersion_, events_);
    }
    // Triggers on bodies follow after the bodies have written their transforms, so they are tested
    // where the body is now and not a step behind.
    SyncRidingTriggers();
    CollectContacts(events_);
    CollectTriggers(events_);
    // Delivery comes last: handlers can add and remove colliders, which must not happen while the
    // lists above are being walked.
    DeliverPhysicsEvents(events_);
}

// Brings a collider's own Bullet object up to its transform, doing the cheapest check first: the
// move count, then scale, then pose. With `force` the move count and pose checks are skipped.
void PhysicsWorld::SyncOwnObject(ColliderEntry& entry, bool force) {
    Collider& c = *entry.collider;
    const Transform& t = c.transform();
    // Most colliders stand still: nothing to compare until their object moves.
    if (!force && t.moves() == entry.syncedMoves) return;
    entry.syncedMoves = t.moves();
    const glm::vec3 scale = t.worldScale();
    if (glm::any(glm::greaterThan(glm::abs(scale - entry.builtScale), glm::vec3(1e-6f)))) {
        // A new size needs a new shape; pairs and registration stay as they are.
        RemoveSweepTarget(entry.sweepLeaf);
        RemoveOwnObject(entry);
        entry.shape.reset();
        BuildOwnObject(entry);
        // A static of a new size counts as a change to the statics although the listener is not
        // called.
        if (!entry.body && !entry.trigger) ++staticsVersion_;
        return;
    }
    const ColliderShape s = c.WorldShape();
    // The move count can rise without the world pose changing, for example when a transform is set
    // to the value it had.
    if (!force && SamePose(s.position, s.rotation, entry.syncedPosition, entry.syncedRotation)) return;
    // TouchEverything reads this stamp to decide whether an overlap has to be tested again.
    entry.movedAt = stepCount_;
    entry.syncedPosition = s.position;
    entry.syncedRotation = s.rotation;
    entry.object->setWorldTransform(ToBt(s.position, s.rotation));
    // A trigger that waits for a tag is outside the broadphase and has no bounds there to refresh.
    if (entry.object->getBroadphaseHandle()) world_->updateSingleAabb(entry.object.get());
    if (entry.sweepLeaf) PlaceSweepTarget(entry.sweepLeaf, *entry.object);
    if (!entry.body && !entry.trigger) ++staticsVersion_;
}

void PhysicsWorld::SyncStatics() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderEntry& e = *colliders_[i];
        // Covers solids and triggers without a body. Parts of a body have no object, and triggers
        // on bodies wait for SyncRidingTriggers.
        if (e.object && !e.body) SyncOwnObject(e, false);
    }
}

void PhysicsWorld::SyncRidingTriggers() {
    for (ColliderEntry* e : triggers_) {
        if (e->body) SyncOwnObject(*e, false);
    }
}

void PhysicsWorld::SyncBodiesIn() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyEntry& body = *bodies_[i];
        // Ready rebuilds or updates the body first, so field changes made since the last step take
        // effect now.
        if (!Ready(body) || body.projectile) continue;
        btRigidBody& b = *body.body;
        const Transform& t = body.physicsBody->transform();
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (body.kinematic) {
            // A kinematic body's velocity before the step is recorded as zero.
            body.velocityBeforeStep = glm::vec3(0);
            // One standing still has nothing new to tell Bullet, which then gives it no speed.
            if (SamePose(position, rotation, body.writtenPosition, body.writtenRotation)) continue;
            body.writtenPosition = position;
            body.writtenRotation = rotation;
            // Bullet derives the kinematic velocity from the move, so pushes feel right.
            b.setWorldTransform(ToBt(position, rotation) * ToBt(body.offsetPosition, body.offsetRotation));
            // Its place among the sweep targets is brought up to date only if a fast body
            // is swept: most steps sweep nothing.
            if (!body.sweepStale) {
                body.sweepStale = true;
                staleSweepTargets_.push_back(&body);
            }
            continue;
        }
        // The transform differs from what physics last wrote, so something else moved the object
        // and the body follows it.
        if (!SamePose(position, rotation, body.writtenPosition, body.writtenRotation)) Teleport(body);
        // Taken before the solver runs, because afterwards the velocity already includes the
        // bounce.
        body.velocityBeforeStep = ToGlm(b.getLinearVelocity());
    }
}

void PhysicsWorld::WriteBodiesBack() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyEntry& body = *bodies_[i];
        // Sleeping bodies have not moved and kinematic ones lead their transforms, so neither is
        // written.
        if (!body.body || body.kinematic || !body.body->isActive()) continue;
        // Undoes the offset from BuildBody: the object sits at the Bullet pose times the inverse
        // offset.
        const btTransform pose = body.body->getWorldTransform() * ToBt(body.offsetPosition, body.offsetRotation).inverse();
        Transform& t = body.physicsBody->transform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Under a parent the world pose is worked out from local values and may come back slightly
        // rounded. Recording what the transform returns keeps SyncBodiesIn from taking that for a
        // move. Without a parent, local and world are the same.
        if (t.parent()) {
            body.writtenPosition = t.position();
            body.writtenRotation = t.rotation();
        } else {
            body.writtenPosition = t.localPosition();
            body.writtenRotation = t.localRotation();
        }
    }
}

// A pair is kept with the step it was last seen in, so a lasting contact costs no
// allocation per step; pairs not seen in this step have ended.
void PhysicsWorld::CollectContacts(std::vector<PhysicsEvent>& events) {
    // Bullet keeps one manifold per touching pair of objects. From each, the deepest point stands
    // for the contact; two bodies therefore report one pair of parts per manifold.
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btManifoldPoint* deepest = nullptr;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > m->getContactBreakingThreshold()) continue;
            // Distance is negative when shapes overlap, so the smallest value is the deepest
            // point.
            if (!deepest || p.getDistance() < deepest->getDistance()) deepest = &p;
        }
        if (!deepest) continue;
        Collider* a = bullet::ColliderOf(m->getBody0(), deepest->m_index0);
        Collider* b = bullet::ColliderOf(m->getBody1(), deepest->m_index1);
        if (!a || !b || a == b) continue;
        auto [it, added] = contacts_.try_emplace(Key(a, b), stepCount_);
        if (!added) {
            // A pair seen in step 41 is still lasting in step 42, since 41 + 1 >= 42, and gives no
            // new event.
            const bool lasting = it->second + 1 >= stepCount_;  // seen in this step or the last
            it->second = stepCount_;
            if (lasting) continue;
        }
        PhysicsEvent e;
        e.kind = PhysicsEvent::Kind::CollisionEnter;
        e.a = Ref<Collider>(a);
        e.b = Ref<Collider>(b);
        // The point lies halfway between the two surfaces.
        e.point = (ToGlm(deepest->getPositionWorldOnA()) + ToGlm(deepest->getPositionWorldOnB())) * 0.5f;
        e.normalOnB = ToGlm(deepest->m_normalWorldOnB);
        e.velocityA = bullet::VelocityOf(m->getBody0());
        e.velocityB = bullet::VelocityOf(m->getBody1());
        events.push_back(std::move(e));
    }
    contacts_.erase_if([this](const auto& entry) { return entry.second != stepCount_; });
}

void PhysicsWorld::CollectTriggers(std::vector<PhysicsEvent>& events) {
    // With no triggers left the pass still has to run while pairs remain, so that their exits are
    // sent.
    if (triggers_.empty() && triggerPairs_.empty()) return;
    auto emit = [&](PhysicsEvent::Kind kind, const TrackedPair& pair) {
        PhysicsEvent e;
        e.kind = kind;
        e.a = pair.a;
        e.b = pair.b;
        events.push_back(std::move(e));
    };
    auto touch = [&](ColliderEntry& trigger, Collider* other) {
        Collider* self = trigger.collider.get();
        // Colliders on one object never report each other, and the next line does the same for
        // colliders on one body.
        if (!other || other == self || &other->object() == &self->object()) return;
        if (trigger.body && other->entry_ && other->entry_->body == trigger.body) return;
        auto [it, entered] = triggerPairs_.try_emplace(Key(self, other));
        // A pair met a second time in the same step adds no further events.
        if (!entered && it->second.seen == stepCount_) return;
        if (entered) {
            // The counter gives each overlap a rising number, by which exits are later put in
            // order.
            it->second = TrackedPair{Ref<Collider>(self), Ref<Collider>(other), ++pairCounter_, stepCount_};
            emit(PhysicsEvent::Kind::TriggerEnter, it->second);
        }
        it->second.seen = stepCount_;
        // Stay comes in every step of the overlap, the first included, so "per step inside"
        // handlers never miss the step of entry.
        emit(PhysicsEvent::Kind::TriggerStay, it->second);
    };

    for (std::size_t t = 0; t < triggers_.size(); ++t) {
        ColliderEntry& trigger = *triggers_[t];
        if (trigger.onlyTag.empty()) {
            TouchEverything(trigger, touch);
        } else {
            TouchTagged(trigger, touch);
        }
    }

    ended_.clear();
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        // Whatever was not touched in this step has ended.
        if (it->second.seen == stepCount_) {
            ++it;
            continue;
        }
        ended_.push_back(it->second);
        it = triggerPairs_.erase(it);
    }
    // Sorting by entry number makes exits come in the order the overlaps began, whatever order the
    // map keeps.
    std::sort(ended_.begin(), ended_.end(), [](const auto& x, const auto& y) { return x.since < y.since; });
    for (const TrackedPair& pair : ended_) emit(PhysicsEvent::Kind::TriggerExit, pair);
}

template <typename Touch>
void PhysicsWorld::TouchEverything(ColliderEntry& trigger, Touch& touch) {
    btCollisionObject* self = trigger.object.get();
    btVector3 min, max;
    // The box comes from the trigger's own pose, which SyncOwnObject has just updated, and picks
    // candidates for the exact test.
    self->getCollisionShape()->getAabb(self->getWorldTransform(), min, max);
    candidates_->found.clear();
    broadphase_->aabbTest(min, max, *candidates_);
    for (btCollisionObject* other : candidates_->found) {
        if (other == self) continue;
        // Two static colliders that both stayed put overlap as they did last step: a
        // trigger resting in the level's geometry costs no narrowphase test.
        if (other->getUserIndex() == kColliderTag && !trigger.body) {
            auto& o = *static_cast<ColliderEntry*>(other->getUserPointer());
            // The shortcut needs a pair already on record. Two resting colliders without one are
            // tested, and a collider on a body always is.
            if (!o.body && o.movedAt < stepCount_ && trigger.movedAt < stepCount_ &&
                triggerPairs_.count(Key(trigger.collider.get(), o.collider.get()))) {
                touch(trigger, o.collider.get());
                continue;
            }
        }
        // Nothing on the body it rides on is ever reported: no need to test it.
        if (trigger.body && other->getUserIndex() == kBodyTag && other->getUserPointer() == trigger.body) continue;
        const std::vector<int>& parts = PartsTouching(*self, *other);
        if (parts.empty()) continue;
        if (other->getUserIndex() == kColliderTag) {
            touch(trigger, static_cast<ColliderEntry*>(other->getUserPointer())->collider.get());
        } else if (other->getUserIndex() == kBodyTag) {
            auto& body = *static_cast<BodyEntry*>(other->getUserPointer());
            // Each touched part of a compound body is a collider in its own right and gets its own
            // events.
            for (int part : parts) touch(trigger, bullet::PartOf(body, part));
        }
    }
}

// Only the colliders whose objects carry the trigger's tag are tested: a detector waiting
// for the player costs one test a step however crowded its surroundings are.
template <typename Touch>
void PhysicsWorld::TouchTagged(ColliderEntry& trigger, Touch& touch) {
    btCollisionObject* self = trigger.object.get();
    btVector3 min, max;
    self->getCollisionShape()->getAabb(self->getWorldTransform(), min, max);
    for (ColliderEntry* entry : Tagged(trigger.onlyTag)) {
        if (entry == &trigger) continue;
        // A solid collider on a body is tested through the body's Bullet object. A projectile has
        // neither kind of object and is skipped.
        const btCollisionObject* other = entry->object                      ? entry->object.get()
                                         : entry->body && entry->body->body ? entry->body->body.get()
                                                                            : nullptr;
        const btBroadphaseProxy* proxy = other ? other->getBroadphaseHandle() : nullptr;
        // Objects outside the broadphase have no bounds to compare, so they are passed over too.
        if (!proxy || !TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        for (int part : PartsTouching(*self, *other)) {
            // A test against a compound returns whichever parts touch, so the entry's own collider
            // must be among them. An object of its own needs no such check.
            const bool itself = entry->object || bullet::PartOf(*entry->body, part) == entry->collider;
            if (itself) {
                touch(trigger, entry->collider.get());
                break;
            }
        }
    }
}

// Runs Bullet's exact test on the two objects, whatever their collision filters say. The list
// returned is shared and is overwritten by the next call, so it must be used up before then.
const std::vector<int>& PhysicsWorld::PartsTouching(btCollisionObject& trigger, const btCollisionObject& other) {
    overlap_->other = &other;
    overlap_->parts.clear();
    world_->contactPairTest(&trigger, const_cast<btCollisionObject*>(&other), *overlap_);
    return overlap_->parts;
}

// Listed once a step per tag asked for, from the registered colliders.
const std::vector<ColliderEntry*>& PhysicsWorld::Tagged(const std::string& tag) {
    auto it = std::find_if(tagged_.begin(), tagged_.end(), [&](const TaggedColliders& t) { return t.tag == tag; });
    if (it == tagged_.end()) {
        // Step 0 never equals the current count during a step, so a new tag's list is filled
        // straight away.
        tagged_.push_back({tag, {}, 0});
        it = tagged_.end() - 1;
    }
    if (it->step != stepCount_) {
        it->step = stepCount_;
        it->entries.clear();
        for (const auto& entry : colliders_) {
            // An entry with neither an object nor a body is not attached yet and has nothing to
            // test.
            if ((entry->object || entry->body) && entry->collider->object().HasTag(tag)) it->entries.push_back(entry.get());
        }
    }
    // The reference holds until Tagged is next called, as a new tag can make the outer list move.
    return it->entries;
}

int PhysicsWorld::rigidBodyCount() const {
    // Projectiles and bodies waiting to be rebuilt have no Bullet body and are not counted.
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) { return b->body != nullptr; }));
}

// ---- queries ----

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit& hit, bool hitTriggers,
                           const SceneObject* ignore) {
    // Queries between steps rebuild changed bodies first, since a body marked dirty may be missing
    // from the world until then.
    Flush();
    queries_->Cast(origin, direction, maxDistance, hitTriggers, ignore, false, rayHits_);
    // On a miss `hit` keeps whatever the caller had in it.
    if (rayHits_.empty()) return false;
    hit = rayHits_.front();
    return true;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers,
                                             const SceneObject* ignore) {
    Flush();
    // A list of its own, because it is handed to the caller, unlike the buffer Raycast reuses.
    std::vector<RayHit> hits;
    queries_->Cast(origin, direction, maxDistance, hitTriggers, ignore, true, hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, bool includeTriggers) {
    Flush();
    return queries_->OverlapSphere(centre, radius, includeTriggers);
}

}  // namespace engine
