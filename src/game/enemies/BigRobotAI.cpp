/*
 * Moves a robot between patrol, chase and short firing stands. OnFrame picks the state from the
 * player's distance, Attack and the number of guns destroyed. A stand is a routine guarded by
 * isStop: while it runs, OnFrame only aims the guns, and StandDown releases the robot afterwards.
 * Hits arrive through OnHit, which makes the robot chase and, once its health is spent, runs the
 * death sequence.
 */
#include "game/enemies/BigRobotAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/DamageRule.h"
#include "game/enemies/DeathSequence.h"
#include "game/enemies/EnemyShots.h"
#include "game/props/Facing.h"

namespace game {

void BigRobotAI::OnBegin() {
    Target.Find(engine());
    agent = Get<engine::NavAgent>();
    animator = Get<engine::Animator>();
    patrol.currentWP = 0;
    Attack = false;
}

void BigRobotAI::OnFrame() {
    // Without canShoot the robot neither patrols nor chases, but a stand already under way runs
    // on.
    if (!canShoot || !Target) return;
    if (isStop) {
        AimGuns();
        return;
    }
    playerDistance = Target.DistanceFrom(transform().position());
    // Only a robot that has been hit chases, and only while the player is out of range; inside the
    // range the checks below take over.
    if (playerDistance > PlayerDetectDistance && Attack) {
        Chase();
        return;
    }
    if (playerDistance < PlayerDetectDistance && GunsDestroyedCount < 2) {
        // Set before the routine starts, so the next frame takes the aiming branch and cannot
        // start a second stand.
        isStop = true;
        StartRoutine(WaitAndShoot());
    } else {
        patrol.AdvanceWhenClose(Waypoints, transform().position(), kWaypointReach);
    }
    GoOnPatrol();
}

void BigRobotAI::AimGuns() {
    // Aims two units above the player's position: for a player at (3, 0, 5) the guns point at (3,
    // 2, 5).
    const glm::vec3 aim = Target.position() + 2.0f * engine::axis::up;
    for (std::size_t i = 0; i < Guns.size() && i < 2; ++i) {
        if (Guns[i]) Facing::LookAt(Guns[i]->transform(), aim);
    }
}

void BigRobotAI::Chase() {
    if (!agent) return;
    agent->SetStopped(false);
    agent->SetDestination(Target.position());
}

void BigRobotAI::GoOnPatrol() {
    glm::vec3 point;
    if (agent && patrol.Current(Waypoints, point)) agent->SetDestination(point);
}

// One stand: the robot freezes, turns to the player and fires one volley halfway through.
engine::Routine BigRobotAI::WaitAndShoot() {
    bool fired = false;
    if (agent) agent->SetStopped(true);
    if (animator) animator->SetEnabled(false);
    float elapsed = 0;
    co_await engine::NextFrame();
    for (;;) {
        // Checked again on each frame, as the target may go during the stand. This turns the body;
        // the guns are turned from OnFrame.
        if (Target) Facing::LookAt(transform(), Target.position());
        if (elapsed > kVolleyAt && !fired) {
            Fire();
            fired = true;
        }
        elapsed += time().delta();
        if (elapsed >= kStandSeconds) break;
        co_await engine::NextFrame();
    }
    StandDown();
}

// Shared by the routine's normal end and by deactivation, so both undo the whole freeze.
void BigRobotAI::StandDown() {
    if (animator) animator->SetEnabled(true);
    isStop = false;
    if (agent) agent->SetStopped(false);
}

// A robot hidden mid-stand loses its routine; it must not come back frozen for good.
void BigRobotAI::OnDeactivate() {
    if (isStop) StandDown();
}

void BigRobotAI::Fire() {
    // Flashes and bullets come from separate lists, which need not match in length.
    for (const auto& flash : GunMuzzles) StartRoutine(EnemyShots::MuzzleFlash(flash));
    for (const auto& muzzle : BulletInitailizePoints) {
        if (muzzle) EnemyShots::SpawnBullet(engine(), BulletPrefab, muzzle->transform(), EnemyShots::kBulletForce);
    }
}

void BigRobotAI::OnHit(const kit::HitRecord& hit) {
    Attack = true;
    if (DamageRule::Apply(Health, isDead, hit.Damage)) Dead();
}

void BigRobotAI::Dead() { DeathSequence::Run(*this, {.countKill = true, .killEffect = false}, Deadbody); }

}  // namespace game

SC_REGISTER_COMPONENT(game::BigRobotAI, "BigRobotAI") {
    SC_FIELD(Health);
    SC_FIELD(Waypoints);
    SC_FIELD(Guns);
    SC_FIELD(BulletInitailizePoints);
    SC_FIELD(GunMuzzles);
    SC_FIELD(BulletPrefab);
    SC_FIELD(Deadbody);
    SC_FIELD(PlayerDetectDistance);
    SC_FIELD(canShoot);
    SC_FIELD(GunsDestroyedCount);
}
