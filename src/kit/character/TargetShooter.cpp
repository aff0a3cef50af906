#include "kit/character/TargetShooter.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Weapon.h"

namespace kit {

namespace {

constexpr double kSearchEverySeconds = 1.0;  // while there is no target to be found

// Where a round aimed at the target should go: the middle of its body, not its origin,
// which sits at its feet.
glm::vec3 AimPointOf(const engine::SceneObject& target) {
    if (const auto* collider = target.Get<engine::Collider>(); collider && collider->live() && !collider->trigger)
        return collider->WorldShape().position;
    return target.transform().position();
}

bool IsPartOf(const engine::SceneObject* part, const engine::SceneObject& whole) {
    for (const engine::SceneObject* o = part; o; o = o->parent()) {
        if (o == &whole) return true;
    }
    return false;
}

}  // namespace

void TargetShooter::OnBegin() {
    if (CharacterMotor* m = motor(); m && weapon) m->TakeWeapon(*weapon);
    Target();
}

void TargetShooter::OnFrame() {
    CharacterMotor* m = motor();
    if (!m || m->isDead()) return;
    engine::SceneObject* target = Target();
    const glm::vec3 eye = transform().ToWorldPoint(m->eyeOffset);
    const glm::vec3 aim = target ? AimPointOf(*target) : glm::vec3(0);
    if (!target || !HoldsStill() || !InSight(*target, eye, aim)) {
        Lower(*m);
        return;
    }
    const double now = time().gameTime();
    if (!inSightSince_) inSightSince_ = now;
    AimAt(*m, eye, aim);
    if (now - *inSightSince_ < reactionDelay) return;
    if (now < burstDueAt_) return;
    FireBurstRound(*m, eye, aim);
}

CharacterMotor* TargetShooter::motor() const { return Get<CharacterMotor>(); }

// Found by its tag; a target that is missing (not yet switched on, or gone) is looked for
// again now and then, not every frame.
engine::SceneObject* TargetShooter::Target() {
    if (target_ && target_->live()) return target_.get();
    const double now = time().gameTime();
    if (now < nextSearch_) return nullptr;
    nextSearch_ = now + kSearchEverySeconds;
    target_ = engine().FindByTag(targetTag);
    return target_ && target_->live() ? target_.get() : nullptr;
}

// On the way between covers the character keeps its gun down.
bool TargetShooter::HoldsStill() const {
    const auto* agent = Get<engine::NavAgent>();
    return !agent || agent->stopped() || !agent->hasPath();
}

bool TargetShooter::InSight(const engine::SceneObject& target, glm::vec3 eye, glm::vec3 aim) const {
    const glm::vec3 toward = aim - eye;
    const float distance = glm::length(toward);
    if (distance > sightRange || distance < 1e-3f) return false;
    engine::RayHit hit;
    if (!engine().System<engine::Physics>().Raycast(eye, toward / distance, distance + 0.5f, hit, false, &object())) return false;
    return IsPartOf(hit.object(), target);
}

void TargetShooter::Lower(CharacterMotor& motor) {
    if (inSightSince_) {
        motor.SetAiming(false);
        motor.ClearView();
    }
    inSightSince_.reset();
    roundsInBurst_ = 0;
}

// Square to the target, the gun raised: the motor turns an aiming character to its view.
void TargetShooter::AimAt(CharacterMotor& motor, glm::vec3 eye, glm::vec3 aim) {
    const glm::vec3 direction = glm::normalize(aim - eye);
    motor.SetView(engine::LookRotation(direction), {eye, direction});
    motor.SetAiming(true);
    motor.Move(glm::vec3(0));
}

void TargetShooter::FireBurstRound(CharacterMotor& motor, glm::vec3 eye, glm::vec3 aim) {
    const glm::vec3 direction = glm::normalize(aim - eye);
    motor.SetView(engine::LookRotation(direction), {eye, Scattered(direction)});
    if (!motor.Fire()) return;  // not ready yet: the gun's own rate spaces the rounds
    ++roundsFired_;
    if (++roundsInBurst_ < burstRounds) return;
    roundsInBurst_ = 0;
    burstDueAt_ = time().gameTime() + burstPause;
}

// Off the aim by up to `scatter` degrees, in any direction round it.
glm::vec3 TargetShooter::Scattered(glm::vec3 direction) {
    if (scatter <= 0) return direction;
    const float off = glm::radians(scatter) * std::sqrt(random().Range(0.0f, 1.0f));
    const float round = random().Range(0.0f, glm::two_pi<float>());
    const glm::vec3 side = glm::normalize(glm::abs(direction.y) < 0.99f ? glm::cross(direction, engine::axis::up)
                                                                        : glm::cross(direction, engine::axis::right));
    const glm::vec3 lift = glm::cross(side, direction);
    const glm::vec3 tilt = std::cos(round) * side + std::sin(round) * lift;
    return glm::normalize(std::cos(off) * direction + std::sin(off) * tilt);
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::TargetShooter, "TargetShooter") {
    SC_FIELD(targetTag);
    SC_FIELD(weapon);
    SC_FIELD(sightRange).Unit("m");
    SC_FIELD(reactionDelay).Unit("s");
    SC_FIELD(burstRounds);
    SC_FIELD(burstPause).Unit("s");
    SC_FIELD(scatter).Unit("°");
}
