#include "kit/camera/ThirdPersonCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/settings/SettingsStore.h"
#include "kit/LiveSet.h"
#include "kit/character/CharacterMotor.h"

namespace kit {

namespace {
constexpr const char* kAutoShootKey = "AutoShoot";

bool IsEnemyTag(const engine::SceneObject& object) { return object.HasTag("Enemy") || object.HasTag("Head"); }
}  // namespace

void ThirdPersonCamera::OnActivate() {
    LiveSet<ThirdPersonCamera>::Of(engine()).Add(*this);
    FollowJolts();
}

void ThirdPersonCamera::OnDeactivate() {
    if (auto* set = engine().FindSystem<LiveSet<ThirdPersonCamera>>()) set->Remove(*this);
    jolts_.End();
    jolting_.Reset();
}

void ThirdPersonCamera::OnLateFrame() {
    FollowJolts();
    if (!target) return;
    TakeBaseRotation();
    ApplyLook();
    Follow();
    CastAimRay();
}

// ---- view ----

void ThirdPersonCamera::TakeBaseRotation() {
    // Someone else turned this object since the last update (or this is the first one):
    // that is the new base the look input turns from.
    const glm::quat current = transform().rotation();
    if (!lastWritten_ || current != *lastWritten_) baseRotation_ = current;
}

void ThirdPersonCamera::ApplyLook() {
    const glm::vec2 look = target->TakeLook();
    // Wrapping keeps the angle small however long the player turns: 350 plus 20 becomes 10. Pitch
    // is clamped as it accumulates, so input past a limit is not saved up and turning back
    // responds at once.
    yaw_ = std::fmod(yaw_ + look.x, 360.0f);
    pitch_ = std::clamp(pitch_ + look.y, minPitch, maxPitch);
    // Pitching up is a negative turn about the right axis.
    viewRotation_ = baseRotation_ * engine::EulerDegrees({-pitch_, yaw_, 0});
}

void ThirdPersonCamera::Follow() {
    const glm::vec3 pivot = target->transform().position() + pivotOffset;
    const glm::vec3 arm = target->isAiming() ? aimOffset : offset;
    std::optional<float> reachThere;
    const float side = ChooseShoulder(pivot, arm, reachThere);
    const glm::vec3 wanted = pivot + viewRotation_ * glm::vec3(arm.x * side, arm.y, arm.z);
    viewPosition_ = PullInFromWalls(pivot, wanted, reachThere);
    transform().SetPositionAndRotation(viewPosition_ + ShakeOffset(), viewRotation_);
    lastWritten_ = transform().rotation();
}

// Beside a wall on the shoulder's side the camera would have to come right up to the
// character: it moves toward the middle behind it instead, when that leaves it clearly
// farther back, and eases over. Settled on one of the sides it weighed, it already knows how
// far out it may go there (`reachThere`): the walls need not be asked again.
float ThirdPersonCamera::ChooseShoulder(glm::vec3 pivot, glm::vec3 arm, std::optional<float>& reachThere) {
    constexpr std::array<float, 3> kSides = {1.0f, 0.5f, 0.0f};
    constexpr float kWorthMoving = 1.25f;  // the middle must be this much farther back to be taken
    std::array<std::optional<float>, kSides.size()> reaches;
    float bestSide = 1.0f, bestBack = -1.0f;
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        const glm::vec3 wanted = pivot + viewRotation_ * glm::vec3(arm.x * kSides[i], arm.y, arm.z);
        const float length = glm::length(wanted - pivot);
        // Even with nothing in the way a side no longer than that could not be taken (the
        // open shoulder, mostly): its walls need not be asked.
        if (length <= bestBack * kWorthMoving) continue;
        reaches[i] = ClearReach(pivot, wanted);
        const float back = *reaches[i] * length;
        if (back > bestBack * kWorthMoving) {
            bestBack = back;
            bestSide = kSides[i];
        }
    }
    if (side_ < 0) side_ = bestSide;
    side_ += (bestSide - side_) * std::min(easeOut * 1.5f * time().delta(), 1.0f);
    reachThere.reset();
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        if (side_ == kSides[i]) reachThere = reaches[i];
    }
    return side_;
}

// Keeps a wall from coming between the character and the camera: in at once, out again
// smoothly, so passing a corner does not make the view jump.
glm::vec3 ThirdPersonCamera::PullInFromWalls(glm::vec3 pivot, glm::vec3 wanted, std::optional<float> clearReach) {
    const float clear = clearReach ? *clearReach : ClearReach(pivot, wanted);
    if (reach_ < 0 || clear < reach_) {
        reach_ = clear;
    } else {
        reach_ += (clear - reach_) * std::min(easeOut * time().delta(), 1.0f);
    }
    return pivot + (wanted - pivot) * reach_;
}

// How far out along the arm the camera may go (a share of it) and still see the head and
// the body below it: each sight line from the body to the wanted place that a wall cuts
// brings it in to where the cut is, less the margin.
float ThirdPersonCamera::ClearReach(glm::vec3 pivot, glm::vec3 wanted) const {
    const float arm = glm::length(wanted - pivot);
    if (arm < 1e-4f) return 1.0f;
    float reach = 1.0f;
    engine::Physics& physics = engine().System<engine::Physics>();
    for (const float down : {0.0f, 0.5f, 1.0f}) {
        const glm::vec3 from = pivot - glm::vec3(0, bodyHeight * down, 0);
        const glm::vec3 line = wanted - from;
        const float length = glm::length(line);
        engine::RayHit hit;
        if (length < 1e-4f || !physics.Raycast(from, line / length, length, hit, false, &target->object())) continue;
        reach = std::min(reach, std::max(hit.distance - wallMargin, 0.0f) / length);
    }
    return reach;
}

// ---- aim ----

void ThirdPersonCamera::CastAimRay() {
    const glm::vec3 origin = viewPosition_;
    glm::vec3 direction = AimPoint() - origin;
    // An aim point on top of the camera cannot be normalized, so the view's forward direction
    // stands in.
    direction = glm::length(direction) > 1e-5f ? glm::normalize(direction) : viewRotation_ * engine::axis::forward;
    // The character receives this frame's view and ray before Fire can be called below.
    target->SetView(viewRotation_, {origin, direction});

    engine::RayHit hit;
    bool struck = engine().System<engine::Physics>().Raycast(origin, direction, aimDistance, hit, false, &target->object());
    // Unless the character is aiming, very near hits are dropped.
    if (struck && !target->isAiming() && hit.distance < kNearHitIgnoreDistance) struck = false;
    if (!struck || !hit.object()) return;
    if (!IsEnemyTag(*hit.object())) {
        enemyInSight_ = false;
        return;
    }
    enemyInSight_ = true;
    // Automatic fire is off unless the setting is exactly 1; while on, Fire is called in each
    // frame whose ray strikes an enemy.
    if (settings().GetInt(kAutoShootKey, 0) == 1) target->Fire();
}

// The character's own aim point comes first, then the scene's aim target, then a point straight
// ahead at `aimDistance`.
glm::vec3 ThirdPersonCamera::AimPoint() const {
    if (target->aimPoint()) return *target->aimPoint();
    if (aimTarget) return aimTarget->transform().position();
    return viewPosition_ + viewRotation_ * engine::axis::forward * aimDistance;
}

ThirdPersonCamera::ScreenPoint ThirdPersonCamera::WorldToCanvas(glm::vec3 world, glm::vec2 canvasSize) const {
    const glm::vec3 local = glm::inverse(viewRotation_) * (world - viewPosition_);
    // The absolute depth, kept above zero, gives points behind the camera finite coordinates too;
    // the returned flag tells them apart.
    const float depth = std::max(std::abs(local.z), 1e-4f);
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = canvasSize.y > 0 ? canvasSize.x / canvasSize.y : 1.0f;
    const glm::vec2 ndc(local.x / (depth * halfHeight * aspect), local.y / (depth * halfHeight));
    // Canvas y runs downwards, hence the flip: on a 1920 by 1080 canvas, ndc (0, 0) lands at (960,
    // 540) and ndc y of 1 at the top edge.
    return {{(ndc.x + 1) * 0.5f * canvasSize.x, (1 - ndc.y) * 0.5f * canvasSize.y}, local.z > 0};
}

// ---- shake ----

void ThirdPersonCamera::Shake(float intensity, float seconds) {
    if (intensity <= 0 || seconds <= 0) return;
    // Compared with what is left of the running shake: one of strength 1 has faded to 0.5 halfway
    // through, so 0.6 replaces it and 0.4 is ignored.
    if (intensity < shakeIntensity()) return;
    shakeStrength_ = intensity;
    shakeDuration_ = seconds;
    shakeLeft_ = seconds;
}

void ThirdPersonCamera::Shake(CharacterMotor& motor, float intensity, float seconds) { motor.Jolt(intensity, seconds); }

// The target may change at any time; the camera hears the jolts of the one it follows now.
void ThirdPersonCamera::FollowJolts() {
    CharacterMotor* followed = target.get();
    if (followed == jolting_.get() && (followed == nullptr || jolts_.active())) return;
    jolting_ = followed;
    jolts_ = followed ? followed->jolted.Subscribe([this](float intensity, float seconds) { Shake(intensity, seconds); })
                      : engine::Subscription();
}

float ThirdPersonCamera::shakeIntensity() const {
    return shakeLeft_ > 0 && shakeDuration_ > 0 ? shakeStrength_ * (shakeLeft_ / shakeDuration_) : 0.0f;
}

// A jolt that fades out over the shake's time.
glm::vec3 ThirdPersonCamera::ShakeOffset() {
    // Taken before the time is reduced, so a new shake's first frame has its full strength.
    const float strength = shakeIntensity();
    shakeLeft_ = std::max(shakeLeft_ - time().delta(), 0.0f);
    if (strength <= 0) return glm::vec3(0);
    // Moves only along the view's right and up axes, by at most a quarter of the strength on each.
    return viewRotation_ * glm::vec3(random().Range(-1.0f, 1.0f), random().Range(-1.0f, 1.0f), 0) * strength * 0.25f;
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::ThirdPersonCamera, "ThirdPersonCamera") {
    SC_FIELD(target);
    SC_FIELD(aimTarget);
    SC_FIELD(pivotOffset);
    SC_FIELD(offset);
    SC_FIELD(aimOffset);
    SC_FIELD(aimDistance);
    SC_FIELD(minPitch);
    SC_FIELD(maxPitch);
    SC_FIELD(fieldOfView);
    SC_FIELD(wallMargin);
    SC_FIELD(bodyHeight).Unit("m");
    SC_FIELD(easeOut).Unit("/s");
}
