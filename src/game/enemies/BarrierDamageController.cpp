/*
 * Counts hits against the wall's health and breaks its pieces by the percentage left. OnHit picks
 * the stage, Break checks that the piece exists and starts a routine for it, and WaitBreakEffect
 * plays the effect, throws the piece and hides it later. BreakUp does this for all three pieces
 * and schedules the removal.
 */
#include "game/enemies/BarrierDamageController.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void BarrierDamageController::OnBegin() { currentHealth = Health; }

// The bands are open: a hit that jumps across one skips its stage, and every hit landing
// in one runs it again.
void BarrierDamageController::OnHit(const kit::HitRecord& hit) {
    currentHealth -= hit.Damage;
    // With Health 200, a first hit of 25 leaves 175, or 87.5, and loosens piece 0; 130 left is 65
    // and loosens pieces 0 and 1. Exactly 85 or 90 falls in no band.
    const float percent = currentHealth / Health * 100;
    if (percent > 85 && percent < 90) {
        Break(0);
    } else if (percent > 60 && percent < 70) {
        Break(0);
        Break(1);
    } else if (percent <= 0) {
        BreakUp();
    }
}

void BarrierDamageController::BreakUp() {
    for (std::size_t piece = 0; piece < 3; ++piece) Break(piece);
    if (auto* collider = Get<engine::Collider>()) collider->SetEnabled(false);
    engine::SceneObject* root = object().parent();
    // Removing the parent takes the whole barrier along; without a parent only this object can go.
    engine().Destroy(root ? *root : object(), kRemoveSeconds);
}

void BarrierDamageController::Break(std::size_t piece) {
    if (piece >= ObjectsDestroy.size() || !ObjectsDestroy[piece]) return;
    StartRoutine(WaitBreakEffect(ObjectsDestroy[piece], piece));
}

engine::Routine BarrierDamageController::WaitBreakEffect(engine::Ref<engine::SceneObject> piece, std::size_t point) {
    if (!piece || !piece->live()) co_return;
    if (BreakEffect && EffectInitializePoints && point < EffectInitializePoints->childCount()) {
        const glm::vec3 at = EffectInitializePoints->child(point).transform().position();
        engine().System<engine::ObjectPool>().Spawn(BreakEffect.name, at, glm::quat(1, 0, 0, 0));
    }
    if (auto* body = piece->Get<engine::PhysicsBody>()) {
        body->gravity = true;
        body->kinematic = false;
        body->ApplyImpulse(kPush * engine::axis::up);
    }
    co_await engine::WaitSeconds(kPieceSeconds);
    // Tested again because the piece may have been destroyed during the wait.
    if (piece) piece->Activate(false);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::BarrierDamageController, "BarrierDamageController") {
    SC_FIELD(Health);
    SC_FIELD(ObjectsDestroy);
    SC_FIELD(BreakEffect);
    SC_FIELD(EffectInitializePoints);
}
