#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/TemplateRef.h"
#include "kit/combat/AimRay.h"

namespace kit {

class CharacterHealth;
class Gun;
class Weapon;

// The character's body: walks on the navigation mesh, turns, aims, holds one weapon,
// fires it, throws grenades and dies. Whatever drives it (the input component, a script,
// an AI) calls these operations; the motor itself reads no devices.
class CharacterMotor : public engine::Behaviour {
public:
    float moveSpeed = 4.0f;
    float aimMoveSpeed = 2.0f;
    float turnSpeed = 720.0f;  // degrees per second
    // Start of the aim ray, in the character's own space, while no camera gives one.
    glm::vec3 eyeOffset{0, 1.6f, 0};

    engine::TemplateRef grenadeTemplate;
    glm::vec3 grenadeOrigin{0.3f, 1.5f, 0.5f};  // where the grenade leaves the hand, own space
    float grenadeThrowSpeed = 12.0f;
    float grenadeThrowTime = 1.0f;    // seconds the whole throw takes
    float grenadeReleaseTime = 0.4f;  // seconds into the throw when the grenade leaves the hand

    // Spawned where the character stood when it dies; the character itself is removed.
    engine::TemplateRef deathEffect;

    // This character's own hooks; when empty the engine-wide KitHooks ones run.
    std::function<void(CharacterMotor&)> onGrenadeRequest;
    std::function<void(CharacterMotor&)> onKillEffect;

    // ---- movement and stance ----
    // Walks this update toward a world direction (its length, at most 1, is the pace).
    void Move(glm::vec3 worldDirection);
    void SetAiming(bool aiming);
    bool isAiming() const { return aiming_; }
    void SetBlocking(bool blocking);
    bool isBlocking() const { return blocking_; }

    // ---- what the camera and the drivers tell the motor ----
    // Look input (degrees of yaw, pitch) gathered for the camera, which takes it each update.
    void AddLook(glm::vec2 degrees) { look_ += degrees; }
    glm::vec2 TakeLook();
    // A point to aim at instead of the camera's aim target (a bot's target).
    void SetAimPoint(std::optional<glm::vec3> point) { aimPoint_ = point; }
    const std::optional<glm::vec3>& aimPoint() const { return aimPoint_; }
    // The camera's view: its rotation and its aim ray.
    void SetView(glm::quat rotation, AimRay ray);
    void ClearView() { hasView_ = false; }
    bool hasView() const { return hasView_; }
    // The camera's rotation, or the character's own without a camera.
    glm::quat viewRotation() const;
    // The view's heading alone, level with the ground: the frame that walking input uses.
    glm::quat viewHeading() const;
    AimRay aimRay() const;

    // ---- weapons ----
    Weapon* weapon() const { return weapon_.get(); }
    Gun* rightHandGun() const;
    void TakeWeapon(Weapon& weapon);
    void PutWeaponAway();
    // Pulls the trigger of the held gun for this update; true when a round left it.
    bool Fire();
    void Reload();

    // ---- grenades ----
    // The game's hook hears every request; a throw starts only when none is under way.
    void RequestGrenade();
    bool isThrowing() const { return throwing_; }

    // ---- jolts ----
    // Told when something jolts the character (a blast, a hazard): the cameras that follow
    // it shake with `intensity` for `seconds` of game time.
    engine::Signal<float, float> jolted;
    void Jolt(float intensity, float seconds) { jolted.Emit(intensity, seconds); }

    // ---- death ----
    // Once only: marks the character dead, tells its health listeners and, with a death
    // effect, runs the kill-effect hook, removes the character and spawns the effect.
    void Die();
    bool isDead() const { return dead_; }

    CharacterHealth* health() const;

protected:
    void OnDeactivate() override;

private:
    engine::Routine ThrowGrenade();
    void ReleaseGrenade();
    void TurnTowards(glm::vec3 flatDirection);
    // Animator parameters the character's controller may have: "Moving", "Aiming", "Dead"
    // and the "Throw" trigger. Ones it lacks are left alone.
    void Animate(const char* name, bool value);
    void AnimateTrigger(const char* name);
    glm::vec3 KeepOnWalkableArea(glm::vec3 from, glm::vec3 to);

    engine::Ref<Weapon> weapon_;
    bool aiming_ = false;
    bool blocking_ = false;
    bool throwing_ = false;
    bool dead_ = false;
    glm::vec2 look_{0};
    std::optional<glm::vec3> aimPoint_;
    bool hasView_ = false;
    glm::quat viewRotation_{1, 0, 0, 0};
    AimRay viewRay_;
};

}  // namespace kit
