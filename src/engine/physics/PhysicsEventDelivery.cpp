#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

namespace {

// Lists of receivers, reused from step to step. Delivery can nest (a handler that removes a
// collider has its exits delivered at once), so each level of it borrows a list of its own.
class ReceiverLists {
public:
    std::vector<Ref<Behaviour>>& Borrow() {
        if (depth_ == lists_.size()) lists_.emplace_back();
        std::vector<Ref<Behaviour>>& list = lists_[depth_++];
        list.clear();
        return list;
    }
    void GiveBack() { --depth_; }

private:
    std::vector<std::vector<Ref<Behaviour>>> lists_;
    std::size_t depth_ = 0;
};

thread_local ReceiverLists receiverLists;

struct BorrowedList {
    std::vector<Ref<Behaviour>>& list = receiverLists.Borrow();
    ~BorrowedList() { receiverLists.GiveBack(); }
};

// The behaviours that hear about a collider: those on its object and, when it rides on a
// PhysicsBody elsewhere in the hierarchy, those on the body's object too.
void CollectReceivers(const Collider& collider, std::vector<Ref<Behaviour>>& found) {
    auto add = [&](const SceneObject& object) {
        for (const auto& c : object.components()) {
            if (Behaviour* b = c->AsBehaviour(); b && b->live()) found.emplace_back(b);
        }
    };
    add(collider.object());
    if (PhysicsBody* body = collider.registeredBody(); body && &body->object() != &collider.object()) {
        add(body->object());
    }
}

Contact MakeCollision(Collider& other, glm::vec3 point, glm::vec3 normal, glm::vec3 relativeVelocity) {
    Contact c;
    c.collider = &other;
    c.body = other.body();
    c.object = c.body ? &c.body->object() : &other.object();
    c.contactPoint = point;
    c.normal = normal;
    c.relativeVelocity = relativeVelocity;
    return c;
}

// One side hears about the other. False when the other went away meanwhile.
bool DeliverTo(const PhysicsEvent& e, Collider& self, const Ref<Collider>& otherRef, bool selfIsA) {
    const BorrowedList receivers;
    CollectReceivers(self, receivers.list);
    for (const Ref<Behaviour>& ref : receivers.list) {
        Collider* other = otherRef.get();
        if (!other) return false;
        Behaviour* b = ref.get();
        if (!b || !b->live()) continue;
        switch (e.kind) {
            case PhysicsEvent::Kind::TriggerEnter:
                b->OnTriggerEntered(*other);
                break;
            case PhysicsEvent::Kind::TriggerStay:
                b->OnTriggerInside(*other);
                break;
            case PhysicsEvent::Kind::TriggerExit:
                b->OnTriggerLeft(*other);
                break;
            case PhysicsEvent::Kind::CollisionEnter: {
                const glm::vec3 normal = selfIsA ? e.normalOnB : -e.normalOnB;
                const glm::vec3 relative = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                b->OnContact(MakeCollision(*other, e.point, normal, relative));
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
        if (e.kind != PhysicsEvent::Kind::TriggerExit && (!a->live() || !b->live())) continue;
        if (!DeliverTo(e, *a, e.b, true) || !e.a) continue;
        b = e.b.get();
        if (e.kind != PhysicsEvent::Kind::TriggerExit && (!b->live() || !e.a->live())) continue;
        DeliverTo(e, *b, e.a, false);
    }
}

}  // namespace engine
