#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PushKind.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Projectiles.h"
#include "engine/physics/RecyclingMap.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDbvt;
class btPersistentManifold;
template <typename T>
class btAlignedObjectArray;
struct btDbvtNode;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;

namespace engine {

namespace bullet {
struct AabbCollector;
}

class Collider;
class SceneObject;
class PhysicsBody;
struct BodyEntry;

// A registered collider. A solid part of a PhysicsBody lives in that body's Bullet object;
// every other collider (static solids, every trigger) has an object of its own.
struct ColliderEntry {
    Ref<Collider> collider;     // found while registered: it unregisters as it goes
    BodyEntry* body = nullptr;  // the body it belongs to (a part, or a trigger riding on it)
    int part = -1;              // index among the body's parts, -1 when it has its own object
    bool trigger = false;
    std::string onlyTag;  // as a trigger: the tag of the colliders it reports, empty for all
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    glm::vec3 builtScale{1};  // the scale its shape was made for
    glm::vec3 syncedPosition{0};
    glm::quat syncedRotation{1, 0, 0, 0};
    std::uint32_t syncedMoves = 0;  // its transform's move count when last compared
    glm::vec3 localPosition{0};     // as a part: pose relative to the body's object
    glm::quat localRotation{1, 0, 0, 0};
    btDbvtNode* sweepLeaf = nullptr;  // as a static solid: its place among the sweep targets
    std::uint64_t movedAt = 0;        // the step its own object was last placed or moved
    std::size_t index = 0;            // in the world's list, for constant-time removal
};

struct BodyEntry {
    Ref<PhysicsBody> physicsBody;          // found while registered: it unregisters as it goes
    std::vector<ColliderEntry*> parts;     // solid colliders making up its shape
    std::vector<ColliderEntry*> triggers;  // triggers riding on it
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;  // the shape of a body without colliders
    bool dirty = true;                        // parts changed: rebuild before use
    // The switches the Bullet body was made or last set with.
    bool kinematic = false;
    bool gravity = true;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    // Body pose = object pose * offset (a single part keeps its centre offset here, so the
    // body stays convex and can be swept).
    glm::vec3 offsetPosition{0};
    glm::quat offsetRotation{1, 0, 0, 0};
    glm::vec3 writtenPosition{0};  // the object pose last written from the body (kinematic: given to it)
    glm::quat writtenRotation{1, 0, 0, 0};
    glm::vec3 velocityBeforeStep{0};
    glm::vec3 savedVelocity{0};  // kept across a rebuild
    glm::vec3 savedAngularVelocity{0};
    btDbvtNode* sweepLeaf = nullptr;  // as a kinematic body: its place among the sweep targets
    bool sweepStale = false;          // moved since that place was last set
    // As a projectile: moved by the world itself (see Projectiles), with no Bullet body.
    bool projectile = false;
    glm::vec3 velocity{0};
    glm::vec3 pushed{0};    // accelerations gathered for the next step
    float sweepRadius = 0;  // of the sphere swept round its colliders
    bool resting = false;   // stopped by a strike until pushed again
    std::size_t projectileIndex = SIZE_MAX;
    std::size_t index = 0;
};

// What one physics step found, for delivery to behaviours.
struct PhysicsEvent {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    glm::vec3 point{0};
    glm::vec3 normalOnB{0};  // points from b toward a
    glm::vec3 velocityA{0};
    glm::vec3 velocityB{0};
};

// The Bullet world behind Physics: registration of colliders and bodies, syncing with
// transforms, the step, contact and trigger tracking, and the queries.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(PhysicsBody& body);
    void Unregister(PhysicsBody& body);

    // One step of `dt`: sync in, simulate, write back, then deliver the events.
    void Step(float dt, glm::vec3 gravity);
    // Builds bodies whose parts changed, so queries and body calls see them.
    void Flush();

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit& hit, bool hitTriggers,
                 const SceneObject* ignore);
    std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers,
                                   const SceneObject* ignore);
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, bool includeTriggers);

    // Body calls from PhysicsBody.
    BodyEntry* Ready(BodyEntry& body);  // rebuilt and with its fields applied; null when it has no Bullet body
    glm::vec3 Velocity(BodyEntry& body);
    void SetVelocity(BodyEntry& body, glm::vec3 velocity);
    glm::vec3 AngularVelocity(BodyEntry& body);
    void SetAngularVelocity(BodyEntry& body, glm::vec3 velocity);
    void ApplyForce(BodyEntry& body, glm::vec3 force, PushKind mode);
    void ApplyTorque(BodyEntry& body, glm::vec3 torque, PushKind mode);
    glm::vec3 CentreOfMass(BodyEntry& body);
    void Teleport(BodyEntry& body);  // to its object's current pose

    // Told whenever a static solid collider appears or goes (the navigation mesh follows).
    using StaticListener = std::function<void(Collider&, bool added)>;
    void SetStaticListener(StaticListener listener) { staticListener_ = std::move(listener); }
    // While a scene unloads, going colliders send no exits.
    void SetUnloading(bool unloading) { unloading_ = unloading; }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t projectileCount() const { return projectiles_->size(); }
    // Bodies with a rigid body in the Bullet world (projectiles have none).
    int rigidBodyCount() const;

private:
    struct PairHash {
        std::size_t operator()(const std::pair<Collider*, Collider*>& p) const noexcept {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    using Pair = std::pair<Collider*, Collider*>;
    struct TrackedPair {
        Ref<Collider> a;
        Ref<Collider> b;
        std::uint64_t since = 0;  // entry order, so exits come out in a fixed order
        std::uint64_t seen = 0;   // the last step it overlapped in
    };
    struct TaggedColliders {
        std::string tag;
        std::vector<ColliderEntry*> entries;
        std::uint64_t step = 0;  // the step the list was made for
    };
    struct OverlapCollector;

    static Pair Key(Collider* a, Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    static std::unique_ptr<btCollisionConfiguration> MakeConfiguration();

    // Registration.
    void Attach(ColliderEntry& entry);
    void Detach(ColliderEntry& entry);
    void BuildOwnObject(ColliderEntry& entry);
    void DestroyOwnObject(ColliderEntry& entry);
    void RemoveOwnObject(ColliderEntry& entry);
    void BuildBody(BodyEntry& body);
    void BuildProjectile(BodyEntry& body);
    void DestroyBody(BodyEntry& body);
    void ApplyFields(BodyEntry& body);
    void ForgetPairs(Collider& collider, std::vector<PhysicsEvent>& exits);
    void RemoveColliderEntry(ColliderEntry& entry);
    std::unique_ptr<ColliderEntry> TakeColliderEntry();
    std::unique_ptr<BodyEntry> TakeBodyEntry();
    void KeepBodyEntry(std::unique_ptr<BodyEntry> entry);
    void Notify(ColliderEntry& entry, bool added);

    // The step.
    void SyncStatics();
    void SyncBodiesIn();
    void WriteBodiesBack();
    void SyncRidingTriggers();
    void CollectContacts(std::vector<PhysicsEvent>& events);
    void CollectTriggers(std::vector<PhysicsEvent>& events);
    template <typename Touch>
    void TouchEverything(ColliderEntry& trigger, Touch& touch);
    template <typename Touch>
    void TouchTagged(ColliderEntry& trigger, Touch& touch);
    const std::vector<int>& PartsTouching(btCollisionObject& trigger, const btCollisionObject& other);
    const std::vector<ColliderEntry*>& Tagged(const std::string& tag);
    void SyncOwnObject(ColliderEntry& entry, bool force);

    // Fast bodies are swept against static and kinematic solids only: those are what they
    // must never pass through, and a tree of them alone is small and cheap to search.
    void PlaceSweepTarget(btDbvtNode*& leaf, const btCollisionObject& object);
    void RemoveSweepTarget(btDbvtNode*& leaf);
    void RefreshSweepTargets();
    bool Sweep(btRigidBody& body, const btTransform& to, float& fraction) const;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btDbvt> sweepTargets_;
    // Scratch space of Sweep, kept between calls.
    std::unique_ptr<btAlignedObjectArray<const btDbvtNode*>> sweepStack_;
    std::unique_ptr<btAlignedObjectArray<btPersistentManifold*>> sweepManifolds_;
    mutable std::vector<btCollisionObject*> sweepFound_;
    std::vector<BodyEntry*> staleSweepTargets_;
    std::unique_ptr<PhysicsQueries> queries_;
    std::unique_ptr<Projectiles> projectiles_;
    std::vector<RayHit> rayHits_;
    std::vector<PhysicsEvent> events_;  // of the step under way
    // Scratch space of the trigger tests, kept between steps.
    std::unique_ptr<bullet::AabbCollector> candidates_;
    std::unique_ptr<OverlapCollector> overlap_;
    std::vector<TrackedPair> ended_;
    std::vector<TaggedColliders> tagged_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<std::unique_ptr<ColliderEntry>> spareColliders_;  // gone, kept for reuse
    std::vector<std::unique_ptr<BodyEntry>> spareBodies_;
    std::vector<ColliderEntry*> triggers_;
    std::vector<ColliderEntry*> taggedTriggers_;  // triggers kept out of the broadphase
    glm::vec3 gravity_{0, -9.81f, 0};
    RecyclingMap<Pair, TrackedPair, PairHash> triggerPairs_;
    RecyclingMap<Pair, std::uint64_t, PairHash> contacts_;  // to the step last seen in
    std::uint64_t pairCounter_ = 0;
    std::uint64_t stepCount_ = 1;
    std::uint64_t staticsVersion_ = 0;  // changes whenever a static solid comes, goes or moves
    StaticListener staticListener_;
    bool unloading_ = false;
    bool anyDirty_ = false;
};

// Delivers events to the live behaviours of both sides, in order, skipping any whose
// colliders went away or stopped being live on the way.
void DeliverPhysicsEvents(const std::vector<PhysicsEvent>& events);

}  // namespace engine
