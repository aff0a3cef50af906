/*
 * Starts a fuse in OnBegin that ends in Explode, which other code may also call sooner. The blast
 * sends hits first, then pushes bodies, spawns the effect and destroys the grenade. Each of the
 * first two steps makes its own sphere query, so the push works on the world as the hits left it.
 */
#include "kit/weapons/Grenade.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/combat/HitReceiver.h"

namespace kit {

namespace {

template <typename T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    if (!item) return;
    // Compared by address, so a target with several colliders is listed once.
    if (std::none_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; }))
        list.emplace_back(item);
}

}  // namespace

void Grenade::Throw(engine::SceneObject& thrower, glm::vec3 velocity) {
    thrower_ = &thrower;
    // Without a physics body only the thrower is recorded.
    if (auto* body = Get<engine::PhysicsBody>()) body->SetVelocity(velocity);
}

void Grenade::OnBegin() {
    CallAfter(
        fuse, [this] { Explode(); }, "Explode");
}

void Grenade::Explode() {
    if (exploded_) return;
    // Set before any hit goes out, so a receiver that calls Explode again during the blast returns
    // at once.
    exploded_ = true;
    // After an early explosion the fuse's call is still pending and must not come.
    CancelCalls("Explode");
    const glm::vec3 centre = transform().position();
    HurtWhatIsInRange(centre);
    PushBodiesInRange(centre);
    if (explosionEffect) engine().Spawn(explosionEffect.name, centre, glm::quat(1, 0, 0, 0));
    engine().Destroy(object());
}

// Each object in range is hit once, however many of its colliders the blast touches.
void Grenade::HurtWhatIsInRange(glm::vec3 centre) {
    std::vector<engine::Ref<engine::SceneObject>> struck;
    for (engine::Collider* c : engine().System<engine::Physics>().OverlapSphere(centre, radius, false)) {
        if (&c->object() != &object()) AddOnce(struck, &c->object());
    }
    for (const auto& object : struck) {
        // An earlier hit in this loop may have removed this object, so each reference is tested
        // before use.
        if (!object) continue;
        const glm::vec3 away = object->transform().position() - centre;
        // An object right at the centre has no direction away from it; normalizing a zero vector
        // would give NaN, so it gets a zero normal.
        const glm::vec3 normal = glm::length(away) > 1e-5f ? glm::normalize(away) : glm::vec3(0);
        SendHit(*object, HitRecord(centre, normal, damage, thrower_, object, HitType::Explosion, reactionDelay));
    }
}

void Grenade::PushBodiesInRange(glm::vec3 centre) {
    std::vector<engine::Ref<engine::PhysicsBody>> bodies;
    for (engine::Collider* c : engine().System<engine::Physics>().OverlapSphere(centre, radius, false)) {
        engine::PhysicsBody* body = c->body();
        // The body's own object is compared, not the collider's, to leave the grenade's body out.
        if (body && &body->object() != &object()) AddOnce(bodies, body);
    }
    for (const auto& body : bodies) {
        if (body && !body->kinematic) body->ApplyBlast(force, centre, radius, lift, engine::PushKind::Impulse);
    }
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::Grenade, "Grenade") {
    SC_FIELD(fuse);
    SC_FIELD(radius);
    SC_FIELD(damage);
    SC_FIELD(force);
    SC_FIELD(lift);
    SC_FIELD(reactionDelay);
    SC_FIELD(explosionEffect);
    SC_METHOD(Explode);
}
