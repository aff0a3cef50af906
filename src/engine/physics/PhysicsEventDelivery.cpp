#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The behaviours that hear about a collider: those on its object and, when it rides on a
// Rigidbody elsewhere in the hierarchy, those on the body's object too.
std::vector<Ref<Behaviour>> Receivers(const Collider& collider) {
    std::vector<Ref<Behaviour>> found;
    auto add = [&](const GameObject& object) {
        for (const auto& c : object.components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) found.emplace_back(b);
        }
    };
    add(collider.gameObject());
    if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject()) {
        add(body->gameObject());
    }
    return found;
}

Collision MakeCollision(Collider& other, glm::vec3 point, glm::vec3 normal, glm::vec3 relativeVelocity) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.contactPoint = point;
    c.normal = normal;
    c.relativeVelocity = relativeVelocity;
    return c;
}

// One side hears about the other. False when the other went away meanwhile.
bool DeliverTo(const PhysicsEvent& e, Collider& self, const Ref<Collider>& otherRef, bool selfIsA) {
    for (const Ref<Behaviour>& ref : Receivers(self)) {
        Collider* other = otherRef.get();
        if (!other) return false;
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        switch (e.kind) {
        case PhysicsEvent::Kind::TriggerEnter: b->OnTriggerEnter(*other); break;
        case PhysicsEvent::Kind::TriggerStay: b->OnTriggerStay(*other); break;
        case PhysicsEvent::Kind::TriggerExit: b->OnTriggerExit(*other); break;
        case PhysicsEvent::Kind::CollisionEnter: {
            const glm::vec3 normal = selfIsA ? e.normalOnB : -e.normalOnB;
            const glm::vec3 relative = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            b->OnCollisionEnter(MakeCollision(*other, e.point, normal, relative));
            break;
        }
        }
    }
    return otherRef.get() != nullptr;
}

}  // namespace

void DeliverPhysicsEvents(const std::vector<PhysicsEvent>& events) {
    for (const PhysicsEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        // A collider disabled by an earlier handler has had its exit; nothing more for it.
        if (e.kind != PhysicsEvent::Kind::TriggerExit && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) continue;
        if (!DeliverTo(e, *a, e.b, true) || !e.a) continue;
        b = e.b.get();
        if (e.kind != PhysicsEvent::Kind::TriggerExit && (!b->isActiveAndEnabled() || !e.a->isActiveAndEnabled())) continue;
        DeliverTo(e, *b, e.a, false);
    }
}

}  // namespace engine
