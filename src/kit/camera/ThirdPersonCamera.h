#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace kit {

class CharacterMotor;

// The player's camera: sits over the shoulder of its target motor, turns with the look
// input, casts the aim ray the guns shoot along, knows whether an enemy is under the
// crosshair (and fires at it when auto-fire is on) and shakes on request. Where a wall
// would come between it and the character's head or upper body, it moves in along its
// arm at once, and back out smoothly once the way is clear; legs behind cover are fine.
// Beside a wall on the shoulder's side it moves behind the character instead of in.
//
// Whoever else sets this object's rotation (a level facing the camera one way) sets the
// base that the look input turns from.
class ThirdPersonCamera : public engine::Behaviour {
public:
    // While not aiming, the camera sits far enough back that a hit this close is the
    // scenery right behind the character, not what the player points at.
    static constexpr float kNearHitIgnoreDistance = 2.0f;

    engine::Ref<CharacterMotor> target;
    // The point the aim ray goes toward; straight ahead of the view when none.
    engine::Ref<engine::SceneObject> aimTarget;
    glm::vec3 pivotOffset{0, 1.6f, 0};  // the point followed, above the target's feet
    // From the pivot, in view space: over the right shoulder, the character clear of the middle.
    glm::vec3 offset{1.2f, 0.35f, -3.4f};
    glm::vec3 aimOffset{1.25f, 0.3f, -2.3f};  // the same while aiming: closer in
    float aimDistance = 100.0f;               // reach of the aim ray
    float minPitch = -40.0f;
    float maxPitch = 60.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float wallMargin = 0.2f;    // kept between the camera and a wall it is pulled in by
    float bodyHeight = 0.75f;   // the upper body below the pivot, kept in sight (legs behind cover are fine)
    float easeOut = 4.0f;       // how quickly (a second) the camera goes back out once a wall is passed

    bool enemyInSight() const { return enemyInSight_; }

    // Shakes this camera for `seconds` of game time; the stronger of a running and a new
    // shake wins.
    void Shake(float intensity, float seconds);
    // Shakes the cameras that follow `motor` (the motor's Jolt).
    static void Shake(CharacterMotor& motor, float intensity, float seconds);
    float shakeIntensity() const;

    glm::vec3 viewPosition() const { return viewPosition_; }
    glm::quat viewRotation() const { return viewRotation_; }
    // Where a world point appears on a canvas of `canvasSize` (origin top left, y down),
    // and whether it lies in front of the camera.
    struct ScreenPoint {
        glm::vec2 position;
        bool inFront;
    };
    ScreenPoint WorldToCanvas(glm::vec3 world, glm::vec2 canvasSize) const;

    void OnLateFrame() override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void TakeBaseRotation();
    void ApplyLook();
    void Follow();
    float ChooseShoulder(glm::vec3 pivot, glm::vec3 arm, std::optional<float>& reachThere);
    glm::vec3 PullInFromWalls(glm::vec3 pivot, glm::vec3 wanted, std::optional<float> clearReach);
    float ClearReach(glm::vec3 pivot, glm::vec3 wanted) const;
    void CastAimRay();
    glm::vec3 AimPoint() const;
    glm::vec3 ShakeOffset();
    void FollowJolts();

    bool enemyInSight_ = false;
    float yaw_ = 0;
    float pitch_ = 0;
    glm::quat baseRotation_{1, 0, 0, 0};
    std::optional<glm::quat> lastWritten_;
    glm::vec3 viewPosition_{0};
    glm::quat viewRotation_{1, 0, 0, 0};
    float reach_ = -1;  // share of the arm the camera is out along; below 0: not placed yet
    float side_ = -1;   // share of the arm's sideways offset in use (1: over the shoulder, 0: behind)
    float shakeStrength_ = 0;
    float shakeDuration_ = 0;
    float shakeLeft_ = 0;
    engine::Ref<CharacterMotor> jolting_;  // the target whose jolts shake this camera
    engine::Subscription jolts_;
};

}  // namespace kit
