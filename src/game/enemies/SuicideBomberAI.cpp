/*
 * Chases the player with a rolling bomb and blows it up at close range. OnFrame picks the
 * behaviour from the distance and starts SuicideBlast, a coroutine that glows through the
 * countdown, waits out the fuse and sends the hits. Until isBlast is set, stepping back or
 * shooting the bomb can stop it; afterwards OnFrame and Die return at once and the coroutine is
 * left to finish. OnBegin has to come first, since it finds the player and builds the material
 * that Glow colours.
 */
#include "game/enemies/SuicideBomberAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/navigation/NavAgent.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Shader.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/AreaBlast.h"
#include "game/enemies/DamageRule.h"
#include "game/enemies/DeathSequence.h"
#include "game/props/rotating.h"
#include "kit/KitAudio.h"

namespace game {

void SuicideBomberAI::OnBegin() {
    if (!thisRenderer) thisRenderer = Get<engine::Renderer>();
    // Its own material, so that its glow is its own.
    tempMat = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    // With neither a set material nor a renderer, tempMat stays a plain Standard one.
    if (thisMaterial) {
        tempMat->CopyFrom(*thisMaterial);
    } else if (thisRenderer) {
        tempMat->CopyFrom(thisRenderer->drawnMaterial());
    }
    if (thisRenderer) thisRenderer->SetMaterial(tempMat);
    Glow(NormalColor);
    Target.Find(engine());
    agent = Get<engine::NavAgent>();
    if (BallRotater) ballAnimator = BallRotater->object().Get<engine::Animator>();
}

void SuicideBomberAI::OnFrame() {
    if (isBlast || !Target) return;
    playerDistance = Target.DistanceFrom(transform().position());
    if (playerDistance > PlayerAttackDistance) {
        // Out of reach: it keeps rolling to wherever it was last sent.
        Roll();
        return;
    }
    if (agent) agent->SetDestination(Target.position());
    if (playerDistance < kCloseDistance) {
        Brace();
        // isDetected lets one countdown start per approach instead of one per frame.
        if (!isDetected) {
            isDetected = true;
            kit::PlayEffect(*this, FuseSound);
            StartRoutine(SuicideBlast());
        }
        if (agent) agent->SetStopped(true);
    } else {
        // From 4 up to PlayerAttackDistance inclusive. Clearing isDetected lets the next approach
        // start a new countdown, with elapsed back at zero.
        Roll();
        isDetected = false;
        Glow(NormalColor);
        StopAllRoutines();  // calls a running countdown off
        if (agent) agent->SetStopped(false);
    }
}

void SuicideBomberAI::Roll() {
    if (ballAnimator) ballAnimator->SetEnabled(false);
    if (BallRotater) BallRotater->SetEnabled(true);
}

void SuicideBomberAI::Brace() {
    if (BallRotater) BallRotater->SetEnabled(false);
    if (ballAnimator) ballAnimator->SetEnabled(true);
}

void SuicideBomberAI::Glow(engine::Color color) {
    if (!tempMat) return;
    tempMat->SetColor(color);
    tempMat->SetColor(engine::Material::kEmissionColor, color);
}

engine::Routine SuicideBomberAI::SuicideBlast() {
    float elapsed = 0;
    // A delay of zero or less skips the loop, and with it the division by BlastDelay.
    if (BlastDelay > 0) {
        co_await engine::NextFrame();
        for (;;) {
            // Glows before adding the frame's time, so the blast colour is approached but not
            // reached: with a delay of 2 s and frames of 0.5 s the shares are 0, 0.25, 0.5 and
            // 0.75, then the loop ends.
            Glow(engine::Color::Lerp(NormalColor, BlastColor, elapsed / BlastDelay));
            elapsed += time().delta();
            if (elapsed >= BlastDelay) break;
            co_await engine::NextFrame();
        }
    }
    if (BlastEffect)
        engine().System<engine::ObjectPool>().SpawnAsBuilt(BlastEffect.name, transform().position() + engine::axis::up);
    isBlast = true;  // from here nothing calls it off, not even its death
    co_await engine::WaitSeconds(kFuseSeconds);
    log().Debug(object().name() + ": blast");
    // Read after the fuse, so the hits spread from where the bomb is at that moment.
    const glm::vec3 centre = transform().position();
    for (const auto& collider : AreaBlast::Reach(engine(), centre, kRadius)) {
        if (collider) Apply(collider->object(), centre);
    }
    isDead = true;
    engine().Destroy(object());
}

void SuicideBomberAI::Apply(engine::SceneObject& target, glm::vec3 position) {
    if (AreaBlast::Harmless(Damage)) return;
    const engine::Ref<engine::SceneObject> struck(target);
    kit::SendHit(target, kit::HitRecord(position, glm::vec3(0), Damage, nullptr, &target, kit::HitType::Explosion, 0));
    if (struck) AreaBlast::ShakeIfPlayer(*struck, kShakeIntensity, kShakeSeconds);
}

void SuicideBomberAI::OnHit(const kit::HitRecord& hit) {
    if (DamageRule::Apply(Health, isDead, hit.Damage)) Die();
}

// Shot down before it committed: a dead body and the kill effect, never a kill.
void SuicideBomberAI::Die() {
    // A shot during the fuse can still reach OnHit; returning here lets the blast go on without
    // leaving a dead body.
    if (isBlast) return;
    DeathSequence::Run(*this, {.countKill = false, .killEffect = true, .bodyTurnedAsEnemy = false}, Deadbody);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SuicideBomberAI, "SuicideBomberAI") {
    SC_FIELD(Health);
    SC_FIELD(Damage);
    SC_FIELD(PlayerAttackDistance);
    SC_FIELD(BlastDelay);
    SC_FIELD(NormalColor);
    SC_FIELD(BlastColor);
    SC_FIELD(BlastEffect);
    SC_FIELD(Deadbody);
    SC_FIELD(thisMaterial);
    SC_FIELD(thisRenderer);
    SC_FIELD(BallRotater);
    SC_FIELD(FuseSound);
}
