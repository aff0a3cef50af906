#include "app/bot/AimHand.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/util/Random.h"

namespace app {

namespace {
constexpr float kFlickSpread = 0.04f;     // extra degrees of landing error per degree flicked
constexpr float kWobblePerSecond = 0.9f;  // how fast the error wanders, in shares of its reach
constexpr float kWobbleReturn = 1.2f;     // per second: how fast it is drawn back to the target

float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}
}  // namespace

glm::vec2 AimHand::Angles(glm::vec3 direction) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return glm::vec2(0);
    direction /= length;
    return {glm::degrees(std::atan2(direction.x, direction.z)), glm::degrees(std::asin(std::clamp(direction.y, -1.0f, 1.0f)))};
}

float AimHand::error(double now) const {
    const float start = skill_.aimErrorStart + sweep_ * kFlickSpread;
    const double held = std::max(0.0, now - takenAt_);
    const float settle = static_cast<float>(std::exp(-held / std::max(skill_.aimSettleSeconds, 1e-3)));
    return skill_.aimErrorFloor + (start - skill_.aimErrorFloor) * settle;
}

// A share of what is left each update, as a hand slows onto a point, and never more than
// the wrist's top speed.
glm::vec2 AimHand::Turn(glm::vec2 have, glm::vec2 want, float seconds) const {
    const glm::vec2 left(Wrap180(want.x - have.x), want.y - have.y);
    glm::vec2 step = left * std::min(1.0f, skill_.turnGain * seconds);
    const float most = skill_.turnSpeed * seconds;
    if (const float length = glm::length(step); length > most) step *= most / length;
    return step;
}

glm::vec2 AimHand::TurnToward(glm::vec3 eye, glm::vec3 forward, glm::vec3 point, const void* target, double now, float seconds) {
    const glm::vec2 have = Angles(forward);
    glm::vec2 want = Angles(point - eye);
    if (!target) {
        target_ = nullptr;
        return Turn(have, want, seconds);
    }
    offTarget_ = glm::length(glm::vec2(Wrap180(want.x - have.x), want.y - have.y));
    if (target != target_) {
        target_ = target;
        takenAt_ = now;
        sweep_ = offTarget_;
        const float angle = random_.Range(0.0f, glm::two_pi<float>());
        wobble_ = glm::vec2(std::cos(angle), std::sin(angle));  // a flick lands off to one side
    }
    Tremble(seconds);
    want += wobble_ * error(now);
    return Turn(have, want, seconds);
}

// The hand's error wanders about the target within its reach, now on it, now off: a random
// walk inside the unit disc, drawn back toward the middle.
void AimHand::Tremble(float seconds) {
    const glm::vec2 kick(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f));
    wobble_ += kick * kWobblePerSecond * std::sqrt(seconds) - wobble_ * std::min(1.0f, kWobbleReturn * seconds);
    if (const float length = glm::length(wobble_); length > 1.0f) wobble_ /= length;
}

glm::vec2 AimHand::TurnTo(glm::vec3 forward, glm::vec2 angles, float seconds) {
    target_ = nullptr;
    return Turn(Angles(forward), angles, seconds);
}

glm::vec2 AimHand::Sweep(glm::vec3 forward, float yawPerSecond, float pitchDegrees, float seconds) {
    target_ = nullptr;
    const glm::vec2 have = Angles(forward);
    const float yaw = std::clamp(yawPerSecond, -skill_.turnSpeed, skill_.turnSpeed) * seconds;
    return {yaw, Turn(have, glm::vec2(have.x, pitchDegrees), seconds).y};
}

}  // namespace app
