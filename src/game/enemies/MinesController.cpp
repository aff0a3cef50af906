/*
 * Ends a mine in one of two ways: the player touching its trigger makes it send a hit to the
 * player within reach, while enough damage makes it break up without one. Both paths check and set
 * spent_ before doing anything else, so whichever comes first shuts out the other. Either way the
 * object is destroyed at the end.
 */
#include "game/enemies/MinesController.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/AreaBlast.h"
#include "game/props/PlayerTarget.h"

namespace game {

void MinesController::OnTriggerEntered(engine::Collider& other) {
    if (other.HasTag(PlayerTarget::kTag)) SuicideBlast();
}

void MinesController::SuicideBlast() {
    if (spent_) return;
    spent_ = true;
    const engine::Transform& t = transform();
    if (DestroyEffect)
        engine().System<engine::ObjectPool>().Spawn(DestroyEffect.name, t.position() + engine::axis::up, t.rotation());
    log().Debug(object().name() + ": mine went off");
    const glm::vec3 centre = t.position();
    for (const auto& collider : AreaBlast::Reach(engine(), centre, kRadius)) {
        if (collider) Apply(collider->object(), centre);
    }
    engine().Destroy(object());
}

void MinesController::Apply(engine::SceneObject& target, glm::vec3 position) {
    if (AreaBlast::Harmless(Damage) || !target.HasTag(PlayerTarget::kTag)) return;
    // The hit may destroy its target, so a Ref is kept to find that out before the shake.
    const engine::Ref<engine::SceneObject> struck(target);
    kit::SendHit(target, kit::HitRecord(position, glm::vec3(0), Damage, nullptr, &target, kit::HitType::Shotgun, kReactionDelay));
    if (struck) AreaBlast::ShakeIfPlayer(*struck, kShakeIntensity, kShakeSeconds);
}

// No dead flag: every hit takes its damage, and the first that empties it breaks it up.
void MinesController::OnHit(const kit::HitRecord& hit) {
    // With the default 20, two hits of 15 leave 5 and then -10, which calls Die; a later hit calls
    // it again and spent_ turns it away.
    Health -= hit.Damage;
    if (Health <= 0) Die();
}

void MinesController::Die() {
    if (spent_) return;
    spent_ = true;
    const engine::Transform& t = transform();
    if (DestroyEffect) engine().System<engine::ObjectPool>().Spawn(DestroyEffect.name, t.position(), t.rotation());
    engine().Destroy(object());
}

}  // namespace game

SC_REGISTER_COMPONENT(game::MinesController, "MinesController") {
    SC_FIELD(Health);
    SC_FIELD(Damage);
    SC_FIELD(DestroyEffect);
    SC_METHOD(Die);
}
