/*
 * Runs a soldier that stands, fires and jumps between points. The first frame that finds the
 * player in range starts a loop of two coroutines, InvisibleWait and VisibleWait, each of which
 * ends by starting the other. They share the Invisible flag with OnFrame, which aims and starts
 * bursts while the flag is down. Deactivation resets the look and the flag, and reactivation
 * restarts a loop that had begun. Hits go through the damage rule to Die in either phase.
 */
#include "game/enemies/InvisibleEnemyAI.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/DamageRule.h"
#include "game/enemies/DeathSequence.h"
#include "game/enemies/EnemyShots.h"
#include "game/props/Facing.h"

namespace game {

float InvisibleEnemyAI::NextBurstWait() { return random().Range(2.0f, 3.0f); }

void InvisibleEnemyAI::OnBegin() { Target.Find(engine()); }

void InvisibleEnemyAI::OnFrame() {
    if (!Target) return;
    distance = Target.DistanceFrom(transform().position());
    if (distance >= PlayerDetectionRange) return;
    if (!isTriggered) {
        // The first burst waits too, and the time set here can pass while the soldier is unseen.
        // At normal speed, triggered at 10 s with a wait of 2.5 s and gone at 12.25 s, it finds
        // 12.5 already past when it appears at 15.5 s, and fires then if the player is in range.
        bulletWait = time().gameTime() + NextBurstWait();
        StartRoutine(InvisibleWait());
        // Not cleared again, so a player who leaves the range stops the aiming and new bursts but
        // not the cycle.
        isTriggered = true;
    }
    if (Invisible) return;
    FaceThePlayer();
    if (BulletOutPosition) Facing::LookAt(BulletOutPosition->transform(), Target.position() + engine::axis::up);
    if (bulletWait <= time().gameTime()) {
        StartRoutine(EnemyShots::FireBurst(*this, MuzzleOut, BulletPrefab, BulletOutPosition, Burst, NextBulletWait));
        bulletWait = time().gameTime() + NextBurstWait();
    }
}

void InvisibleEnemyAI::FaceThePlayer() {
    if (Target) Facing::LookAt(transform(), Target.position() + engine::axis::up);
}

// Visible for a while in real time, then dissolving away.
engine::Routine InvisibleEnemyAI::InvisibleWait() {
    co_await engine::WaitRealSeconds(random().Range(1.0f, 2.0f));
    FaceThePlayer();
    if (VisibleAnimatorObj) VisibleAnimatorObj->Activate(true);
    if (MainOBJ) MainOBJ->Activate(false);
    Dissolve(true);
    co_await engine::WaitSeconds(kFadeSeconds);
    // Raised after the fade, so OnFrame can still aim and fire while the soldier dissolves.
    Invisible = true;
    JumpToAPoint();
    StartRoutine(VisibleWait());
}

// Unseen for a while, then appearing where it jumped to.
engine::Routine InvisibleEnemyAI::VisibleWait() {
    co_await engine::WaitSeconds(random().Range(2.0f, 3.0f));
    Dissolve(false);
    co_await engine::WaitSeconds(kFadeSeconds);
    Invisible = false;
    FaceThePlayer();
    ShowPlainModel();
    StartRoutine(InvisibleWait());
}

void InvisibleEnemyAI::Dissolve(bool vanishing) {
    if (!VisibleAnimatorObj) return;
    if (auto* animator = VisibleAnimatorObj->Get<engine::Animator>()) animator->SetBool(kDissolveParameter, vanishing);
}

void InvisibleEnemyAI::ShowPlainModel() {
    if (VisibleAnimatorObj) VisibleAnimatorObj->Activate(false);
    if (MainOBJ) MainOBJ->Activate(true);
}

void InvisibleEnemyAI::JumpToAPoint() {
    // With no points it reappears where it vanished.
    if (!EnemyVisiblePoints || EnemyVisiblePoints->childCount() == 0) return;
    const int pick = random().Range(0, static_cast<int>(EnemyVisiblePoints->childCount()));
    transform().SetPosition(EnemyVisiblePoints->child(static_cast<std::size_t>(pick)).transform().position());
}

// Hidden mid-cycle, it loses its routines: it comes back as plainly visible, and a cycle
// that had begun starts over, so it is never left half dissolved for good.
void InvisibleEnemyAI::OnDeactivate() {
    Invisible = false;
    ShowPlainModel();
}

void InvisibleEnemyAI::OnActivate() {
    // bulletWait is kept, so a burst that fell due while the object was hidden starts on the next
    // frame in range.
    if (isTriggered && started()) StartRoutine(InvisibleWait());
}

void InvisibleEnemyAI::OnHit(const kit::HitRecord& hit) {
    if (DamageRule::Apply(Health, isDead, hit.Damage)) Die();
}

// Public, so it may come from outside as well as from a killing hit; it runs once.
void InvisibleEnemyAI::Die() {
    // Kept apart from isDead, which is also handed to DamageRule::Apply and so cannot show whether
    // the death sequence has run.
    if (std::exchange(deathRun, true)) return;
    isDead = true;
    DeathSequence::Run(*this, {.countKill = true, .killEffect = true}, Deadbody);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::InvisibleEnemyAI, "InvisibleEnemyAI") {
    SC_FIELD(EnemyVisiblePoints);
    SC_FIELD(BulletPrefab);
    SC_FIELD(MuzzleOut);
    SC_FIELD(VisibleAnimatorObj);
    SC_FIELD(MainOBJ);
    SC_FIELD(BulletOutPosition);
    SC_FIELD(Burst);
    SC_FIELD(PlayerDetectionRange);
    SC_FIELD(Health);
    SC_FIELD(NextBulletWait);
    SC_FIELD(Deadbody);
}
