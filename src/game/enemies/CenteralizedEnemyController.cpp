#include "game/enemies/CenteralizedEnemyController.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "game/enemies/AreaBlast.h"
#include "game/enemies/DeathSequence.h"
#include "game/enemies/GunController.h"
#include "game/enemies/SceneAlarms.h"

namespace game {

void CenteralizedEnemyController::OnBegin() {
    Target.Find(engine());
    SceneAlarms::Of(engine()).CanShootNow = false;
    totalHealth = Health;
}

// Every core writes the release each frame; with several, the last one to write wins.
void CenteralizedEnemyController::OnFrame() {
    if (!Target) return;
    distance = Target.DistanceFrom(transform().position());
    SceneAlarms::Of(engine()).CanShootNow = distance <= PlayerDetectionRange;
}

void CenteralizedEnemyController::OnHit(const kit::HitRecord& hit) {
    if (isDead) return;
    Health -= hit.Damage;
    ShowHealth();
    if (Health > 0) return;
    isDead = true;
    Die();
}

engine::Color CenteralizedEnemyController::BarColor(float fill) {
    if (fill > 0.75f) return kHealthy;
    if (fill > 0.25f) return kHurt;
    return kCritical;
}

void CenteralizedEnemyController::ShowHealth() {
    if (!HealthBar) return;
    HealthBar->SetFillAmount(totalHealth > 0 ? Health / totalHealth : 0);
    HealthBar->color = BarColor(HealthBar->fillAmount());
}

// Its turrets go down with it, each with its own kill effect; those already shot down
// are gone from the list, and one killed this very frame has died already.
void CenteralizedEnemyController::Die() {
    if (engine::SceneObject* player = Target.get()) AreaBlast::ShakeIfPlayer(*player, kShakeIntensity, kShakeSeconds);
    DeathSequence::CountKill(engine());
    DeathSequence::KillEffect(engine());
    DeathSequence::LeaveDeadBody(*this, Deadbody);
    for (const auto& gun : Guns) {
        if (gun) gun->Die();
    }
    DeathSequence::Remove(*this);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::CenteralizedEnemyController, "CenteralizedEnemyController") {
    SC_FIELD(HealthBar);
    SC_FIELD(Health);
    SC_FIELD(PlayerDetectionRange);
    SC_FIELD(Deadbody);
    SC_FIELD(Guns);
}
