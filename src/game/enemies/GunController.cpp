#include "game/enemies/GunController.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/DamageRule.h"
#include "game/enemies/DeathSequence.h"
#include "game/enemies/EnemyShots.h"
#include "game/props/Facing.h"
#include "game/enemies/SceneAlarms.h"

namespace game {

// A whole number of seconds from `from` to `to`, both included.
float GunController::WholeSeconds(int from, int to) { return static_cast<float>(random().Range(from, to + 1)); }

void GunController::OnBegin() {
    Target.Find(engine());
    bulletWait = time().gameTime() + WholeSeconds(3, 5);
}

void GunController::OnFrame() {
    if (!Target || !Released()) return;
    const glm::vec3 player = Target.position();
    Facing::LookAt(transform(), player + engine::axis::up);
    const float spread = random().Range(-RandomBullet, RandomBullet);
    if (BulletOutPosition) Facing::LookAt(BulletOutPosition->transform(), player + spread * engine::axis::up);
    if (bulletWait <= time().gameTime()) {
        StartRoutine(EnemyShots::FireBurst(*this, MuzzleOut, BulletPrefab, BulletOutPosition, Burst, NextBulletWait));
        bulletWait = time().gameTime() + WholeSeconds(3, 5);
    }
}

// Held by its controller, it keeps its first burst 1 or 2 s away; on its own it idles out
// of range with its timer left running, so a burst due meanwhile fires on the first
// frame in range.
bool GunController::Released() {
    if (isCentrallyControlled) {
        if (SceneAlarms::Of(engine()).CanShootNow) return true;
        bulletWait = time().gameTime() + WholeSeconds(1, 2);
        return false;
    }
    return Target.DistanceFrom(transform().position()) <= kOwnRange;
}

void GunController::OnHit(const kit::HitRecord& hit) {
    if (DamageRule::Apply(Health, isDead, hit.Damage)) Die();
}

void GunController::Die() {
    if (std::exchange(deathRun, true)) return;
    isDead = true;
    DeathSequence::Run(*this, {.countKill = false, .killEffect = true}, Deadbody);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::GunController, "GunController") {
    SC_FIELD(isCentrallyControlled);
    SC_FIELD(Health);
    SC_FIELD(BulletPrefab);
    SC_FIELD(MuzzleOut);
    SC_FIELD(BulletOutPosition);
    SC_FIELD(Burst);
    SC_FIELD(NextBulletWait);
    SC_FIELD(RandomBullet);
    SC_FIELD(Deadbody);
    SC_METHOD(Die);
}
