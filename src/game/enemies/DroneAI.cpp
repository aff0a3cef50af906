#include "game/enemies/DroneAI.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/DamageRule.h"
#include "game/enemies/DeathSequence.h"
#include "game/enemies/EnemyShots.h"
#include "game/props/Facing.h"
#include "game/enemies/RangeDetectorController.h"

namespace game {

// With a `BulletWait` of 2 the wait falls between 2 and 4 seconds.
float DroneAI::NextShotWait() { return random().Range(BulletWait, 2 * BulletWait); }

void DroneAI::OnBegin() {
    ShootWait = time().gameTime() + NextShotWait();
    Target.Find(engine());
    agent = Get<engine::NavAgent>();
    patrol.currentWP = 0;
    if (!RangeController) RangeController = object().GetInChildren<RangeDetectorController>(true);
}

void DroneAI::OnFrame() {
    if (!Target) return;  // the player has gone: nothing to chase or shoot at
    playerDistance = Target.DistanceFrom(transform().position());
    if (RangeDetectorController::playerDetected(engine())) {
        Attack();
    } else {
        Patrol();
    }
}

void DroneAI::Attack() {
    const glm::vec3 player = Target.position();
    if (Guns) Facing::LookAt(Guns->transform(), player);
    // Aimed before WaitAndShoot, because the bullet takes its rotation and push from this
    // transform.
    if (BulletInitailizePoints) Facing::LookAt(BulletInitailizePoints->transform(), player + 2.0f * Target.up());
    if (agent) agent->SetDestination(player);
    WaitAndShoot();
    // Decided anew in each attacking frame, so the drone sets off again when the player backs
    // away; at exactly the attack distance it still moves.
    if (agent) agent->SetStopped(playerDistance < PlayerAttackDistance);
}

// The shot timer is drawn afresh every frame of the patrol, so the first shot comes one
// whole wait after the alarm. A drone that stood still to fire when the alarm was called
// off must fly its rounds again, so the patrol lets the agent move.
void DroneAI::Patrol() {
    ShootWait = time().gameTime() + NextShotWait();
    patrol.AdvanceWhenClose(Waypoints, transform().position(), NextWaypointDistance);
    glm::vec3 point;
    if (!agent || !patrol.Current(Waypoints, point)) return;
    agent->SetStopped(false);
    agent->SetDestination(point);
}

void DroneAI::WaitAndShoot() {
    if (ShootWait > time().gameTime()) return;
    // Counted from now and not from the missed deadline, so a long frame costs one shot and no
    // catch-up volley follows.
    ShootWait = time().gameTime() + NextShotWait();
    Fire();
}

void DroneAI::Fire() {
    StartRoutine(EnemyShots::MuzzleFlash(GunMuzzles));
    if (BulletInitailizePoints)
        EnemyShots::SpawnBullet(engine(), BulletPrefab, BulletInitailizePoints->transform(), EnemyShots::kDroneBulletForce);
}

void DroneAI::OnHit(const kit::HitRecord& hit) {
    // Raised before the damage is applied, so even a hit that kills this drone alerts the others.
    RangeDetectorController::SetPlayerDetected(engine(), true);
    if (DamageRule::Apply(Health, isDead, hit.Damage)) Die();
}

void DroneAI::Die() { DeathSequence::Run(*this, {.countKill = true, .killEffect = true}, Deadbody); }

}  // namespace game

SC_REGISTER_COMPONENT(game::DroneAI, "DroneAI") {
    SC_FIELD(Health);
    SC_FIELD(NextWaypointDistance);
    SC_FIELD(Waypoints);
    SC_FIELD(Guns);
    SC_FIELD(BulletInitailizePoints);
    SC_FIELD(GunMuzzles);
    SC_FIELD(BulletPrefab);
    SC_FIELD(PlayerAttackDistance);
    SC_FIELD(RangeController);
    SC_FIELD(Deadbody);
    SC_FIELD(BulletWait);
}
