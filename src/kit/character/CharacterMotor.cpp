/*
 * Carries out what a driver asks of a character: walking, aiming, shooting, throwing and dying.
 * The camera stores its rotation and ray through SetView, and walking, shots and grenades all take
 * their direction from that view, or from the body when there is none. Two flags gate the
 * operations: throwing_ blocks firing and a second throw, and dead_ blocks nearly everything for
 * good. CharacterHealth reads both, through isThrowing and isDead, to decide whether a hit counts.
 */
#include "kit/character/CharacterMotor.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/KitHooks.h"
#include "kit/character/CharacterHealth.h"
#include "kit/weapons/Grenade.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace kit {

namespace {

// Gives a unit vector level with the ground, or zero when almost nothing horizontal is left, which
// avoids dividing by zero. Callers test for that zero before using it as a direction.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}

}  // namespace

// ---- movement and stance ----

void CharacterMotor::Move(glm::vec3 worldDirection) {
    if (dead_) return;
    const glm::vec3 level(worldDirection.x, 0, worldDirection.z);
    // Caps the pace at 1 but keeps slower ones: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8),
    // while (0.5, 0, 0) stays at half speed.
    const glm::vec3 direction = Flat(level) * std::min(glm::length(level), 1.0f);
    const float speed = aiming_ ? aimMoveSpeed : moveSpeed;
    Animate("Moving", glm::length(direction) > 0);
    if (glm::length(direction) > 0) {
        const glm::vec3 from = transform().position();
        // Scaled by the frame time, so Move is meant to be called once per update; a second call
        // would walk a second step.
        const glm::vec3 to = from + direction * speed * time().delta();
        transform().SetPosition(KeepOnWalkableArea(from, to));
    }
    // Aiming keeps the character square to the view; otherwise it faces where it walks.
    if (aiming_) {
        TurnTowards(Flat(viewRotation() * engine::axis::forward));
    } else if (glm::length(direction) > 0) {
        TurnTowards(Flat(direction));
    }
}

glm::vec3 CharacterMotor::KeepOnWalkableArea(glm::vec3 from, glm::vec3 to) {
    // Off the mesh (a scene without one, a test range) nothing holds the character back.
    return engine().System<engine::NavMesh>().MoveAlongSurface(from, to);
}

void CharacterMotor::TurnTowards(glm::vec3 flatDirection) {
    if (glm::length(flatDirection) <= 0) return;
    const glm::quat wanted = engine::LookRotation(flatDirection);
    // Limits the turn per call: 720 degrees per second at a 1/60 second frame allows 12 degrees.
    transform().SetRotation(engine::RotateTowards(transform().rotation(), wanted, turnSpeed * time().delta()));
}

void CharacterMotor::SetAiming(bool aiming) {
    aiming_ = aiming && !dead_;
    Animate("Aiming", aiming_);
}

void CharacterMotor::Animate(const char* name, bool value) {
    auto* animator = Get<engine::Animator>();
    if (animator && animator->HasParameter(name)) animator->SetBool(name, value);
}

void CharacterMotor::AnimateTrigger(const char* name) {
    auto* animator = Get<engine::Animator>();
    if (animator && animator->HasParameter(name)) animator->SetTrigger(name);
}

void CharacterMotor::SetBlocking(bool blocking) { blocking_ = blocking && !dead_; }

// Reading empties the store, so each bit of look input is used once; a second reader in the same
// update would get zero.
glm::vec2 CharacterMotor::TakeLook() {
    const glm::vec2 taken = look_;
    look_ = glm::vec2(0);
    return taken;
}

// Rotation and ray are replaced together, so facing and shots follow the same view. They stay in
// use until ClearView.
void CharacterMotor::SetView(glm::quat rotation, AimRay ray) {
    hasView_ = true;
    viewRotation_ = rotation;
    viewRay_ = ray;
}

glm::quat CharacterMotor::viewRotation() const { return hasView_ ? viewRotation_ : transform().rotation(); }

glm::quat CharacterMotor::viewHeading() const {
    const glm::vec3 ahead = Flat(viewRotation() * engine::axis::forward);
    // Looking straight up or down leaves no heading; the body's own one serves.
    return glm::length(ahead) > 0 ? engine::LookRotation(ahead) : engine::LookRotation(Flat(transform().forward()));
}

AimRay CharacterMotor::aimRay() const {
    if (hasView_) return viewRay_;
    return {transform().ToWorldPoint(eyeOffset), transform().forward()};
}

// ---- weapons ----

Gun* CharacterMotor::rightHandGun() const { return weapon_ ? weapon_->gun() : nullptr; }

void CharacterMotor::TakeWeapon(Weapon& weapon) {
    if (dead_) return;
    // The old weapon is let go first, so the motor holds one at a time. Taking the weapon already
    // held sets it to not held and then held again.
    PutWeaponAway();
    weapon_ = &weapon;
    weapon.SetHeld(true);
}

void CharacterMotor::PutWeaponAway() {
    if (weapon_) weapon_->SetHeld(false);
    weapon_.Reset();
}

bool CharacterMotor::Fire() {
    if (dead_ || throwing_) return false;
    Gun* gun = rightHandGun();
    return gun && gun->Fire(aimRay(), &object());
}

void CharacterMotor::Reload() {
    if (dead_) return;
    if (Gun* gun = rightHandGun()) gun->Reload();
}

// ---- grenades ----

void CharacterMotor::RequestGrenade() {
    if (onGrenadeRequest) {
        onGrenadeRequest(*this);
    } else if (const auto& hook = engine().System<KitHooks>().grenadeRequest) {
        hook(*this);
    }
    // Checked after the hook, so a hook that kills the character also prevents the throw.
    if (throwing_ || dead_ || !live()) return;
    if (!grenadeTemplate) {
        log().Warning(object().path() + ": asked to throw a grenade but has no grenade template");
        return;
    }
    StartRoutine(ThrowGrenade());
}

// With the default times the grenade leaves at 0.4 seconds and the throw ends 0.6 seconds later.
// If the routine is stopped midway its last line never runs, which is why Die and OnDeactivate
// clear throwing_ themselves.
engine::Routine CharacterMotor::ThrowGrenade() {
    throwing_ = true;
    AnimateTrigger("Throw");
    co_await engine::WaitSeconds(grenadeReleaseTime);
    ReleaseGrenade();
    co_await engine::WaitSeconds(grenadeThrowTime - grenadeReleaseTime);
    throwing_ = false;
}

void CharacterMotor::ReleaseGrenade() {
    const glm::vec3 origin = transform().ToWorldPoint(grenadeOrigin);
    // Read at the moment of release, so the grenade follows where the character aims now, not
    // where it aimed at the request.
    const AimRay ray = aimRay();
    // Thrown along the aim with a lob, so that it lands about where the player points.
    const glm::vec3 velocity = glm::normalize(ray.direction + glm::vec3(0, 0.35f, 0)) * grenadeThrowSpeed;
    engine::SceneObject* thrown = engine().Spawn(grenadeTemplate.name, origin, engine::LookRotation(velocity));
    if (!thrown) return;
    if (auto* grenade = thrown->Get<Grenade>()) {
        grenade->Throw(object(), velocity);
    } else {
        log().Warning("grenade template \"" + grenadeTemplate.name + "\" has no Grenade component");
    }
}

// ---- death ----

void CharacterMotor::Die() {
    if (dead_) return;
    // Set before any listener or hook runs, so one that calls Die again returns at once.
    dead_ = true;
    aiming_ = false;
    blocking_ = false;
    // A throw in progress dies with the character.
    StopAllRoutines();
    throwing_ = false;
    Animate("Aiming", false);
    Animate("Moving", false);
    Animate("Dead", true);
    if (CharacterHealth* h = health()) h->NotifyDied();
    // Without a death effect the body stays in the scene and the kill-effect hook is not run.
    if (!deathEffect) return;
    if (onKillEffect) {
        onKillEffect(*this);
    } else if (const auto& hook = engine().System<KitHooks>().killEffect) {
        hook(*this);
    }
    // Copied before the removal is requested, so the spawn reads nothing from the character
    // afterwards.
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    const std::string effect = deathEffect.name;
    engine().Destroy(object());
    engine().Spawn(effect, position, rotation);
}

CharacterHealth* CharacterMotor::health() const { return Get<CharacterHealth>(); }

// A flag left set would make a motor that is activated again refuse to fire or throw, and its
// health ignore hits.
void CharacterMotor::OnDeactivate() {
    // The throw routine ends with the motor; so does the throw.
    throwing_ = false;
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::CharacterMotor, "CharacterMotor") {
    SC_FIELD(moveSpeed);
    SC_FIELD(aimMoveSpeed);
    SC_FIELD(turnSpeed);
    SC_FIELD(eyeOffset);
    SC_FIELD(grenadeTemplate);
    SC_FIELD(grenadeOrigin);
    SC_FIELD(grenadeThrowSpeed);
    SC_FIELD(grenadeThrowTime);
    SC_FIELD(grenadeReleaseTime);
    SC_FIELD(deathEffect);
    SC_METHOD(Die);
    SC_METHOD(RequestGrenade);
    SC_METHOD(Reload);
    SC_METHOD(PutWeaponAway);
}
