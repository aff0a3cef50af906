/*
 * Carries a pooled bullet from activation to its release back to the pool. Activation arms a timer
 * and a contact leads to Strike; whichever comes first ends the flight. `spent_` keeps the two
 * from both acting in one flight, and `flight_` keeps a timer from reaching into a later one.
 */
#include "game/enemies/CustomBulletController.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/combat/HitReceiver.h"

namespace game {

void CustomBulletController::OnActivate() {
    spent_ = false;
    const std::uint32_t flight = flight_;
    // The number is captured by value, so after a deactivation the old timer no longer matches and
    // cannot release the bullet in its new flight.
    CallAfter(Lifetime, [this, flight] {
        if (flight == flight_ && !spent_) End();
    });
}

void CustomBulletController::OnDeactivate() { ++flight_; }

// The struck object is the struck collider's own object: the player's colliders sit on its
// tagged root, an enemy's on the parts that take the hits.
void CustomBulletController::OnContact(const engine::Contact& contact) {
    if (spent_ || !contact.collider) return;
    Strike(contact.collider->object(), contact.contactPoint);
}

void CustomBulletController::Strike(engine::SceneObject& struck, glm::vec3 point) {
    // Set before the effect and the hit run, so another contact arriving meanwhile is turned away.
    spent_ = true;
    const engine::Transform& t = transform();
    if (HitEffect) engine().System<engine::ObjectPool>().Spawn(HitEffect.name, t.position(), t.rotation());
    const kit::HitRecord hit(point, glm::vec3(0), Damage, &object(), nullptr, kit::HitType::Rifle, 1.0f);
    // The hit may remove what it struck, so the target is tested again through this reference
    // before its components are read.
    const engine::Ref<engine::SceneObject> target(struck);
    kit::SendHit(struck, hit);
    if (target && target->Get<kit::CharacterMotor>()) {
        if (auto* health = target->Get<kit::CharacterHealth>()) health->Deal(Damage);
    }
    End();
}

void CustomBulletController::End() {
    spent_ = true;
    engine().System<engine::ObjectPool>().Release(object());
}

}  // namespace game

SC_REGISTER_COMPONENT(game::CustomBulletController, "CustomBulletController") {
    SC_FIELD(HitEffect);
    SC_FIELD(Damage);
    SC_FIELD(Lifetime);
}
