#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class btCollisionObject;
struct btDbvtBroadphase;
struct btDbvtNode;
template <typename T>
class btAlignedObjectArray;

namespace engine {

struct BodyEntry;
struct PhysicsEvent;

// The bodies in projectile mode: small fast things such as bullets, which the world moves
// itself instead of giving each a rigid body. Each step a projectile takes its pushes,
// gravity and drag, then sweeps a sphere round its colliders from where it is to where it
// goes against every solid collider of the world (static, kinematic and dynamic bodies
// alike), so it never passes through anything however thin or fast. The first collider in
// its way stops it there and is reported as a contact; it then rests until it is pushed or
// given a velocity again. Projectiles pass through triggers and through one another, and
// queries do not see them.
class Projectiles {
public:
    explicit Projectiles(btDbvtBroadphase& broadphase);
    ~Projectiles();
    Projectiles(const Projectiles&) = delete;
    Projectiles& operator=(const Projectiles&) = delete;

    void Add(BodyEntry& body);
    void Remove(BodyEntry& body);
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }

    // One step of `dt` for all of them, in one pass; strikes are added to `events`.
    // `staticsVersion` changes whenever a static collider comes, goes or moves.
    void Step(float dt, glm::vec3 gravity, std::uint64_t staticsVersion, std::vector<PhysicsEvent>& events);

private:
    struct Strike {
        const btCollisionObject* object = nullptr;
        int part = 0;
        float fraction = 1;
        glm::vec3 point{0};
        glm::vec3 normal{0};
    };

    void KeepStaticTreeTidy(std::uint64_t staticsVersion);
    void Move(BodyEntry& body, float dt, glm::vec3 gravity, std::vector<PhysicsEvent>& events);
    bool Sweep(glm::vec3 from, glm::vec3 to, float radius, Strike& strike);
    void GatherCandidates(glm::vec3 from, glm::vec3 to, float radius);

    btDbvtBroadphase& broadphase_;
    std::uint64_t seenStaticsVersion_ = 0;
    int stepsToTidy_ = 0;
    std::vector<BodyEntry*> list_;
    // Scratch space of the sweep, kept between steps.
    std::unique_ptr<btAlignedObjectArray<const btDbvtNode*>> stack_;
    std::vector<const btCollisionObject*> candidates_;
};

}  // namespace engine
