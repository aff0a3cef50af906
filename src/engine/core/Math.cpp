/*
 * Converts between Euler angles in degrees and quaternions, builds facing rotations, and steps
 * numbers, points and rotations towards a target without overshooting. The functions keep no
 * state. RotateTowards measures its remaining turn with AngleDegrees.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::quat EulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first, so this product turns about Z, then X, then Y.
    return glm::angleAxis(r.y, axis::up) * glm::angleAxis(r.x, axis::right) * glm::angleAxis(r.z, axis::forward);
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // Inverse of the Z, X, Y order above; results in 0..360 as editors show them.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element just past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X near 90 or -90, Y and Z turn about the same line, so Y takes the whole turn: (90,
        // 30, 10) comes back as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // fmod keeps the sign, so -90 stays -90 and then becomes 270.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) {
    // A direction of almost no length cannot be normalized, so it gives the identity rotation.
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
    direction = glm::normalize(direction);
    // Most callers pass the world's up, which is unit length already.
    const glm::vec3 unitUp = glm::dot(up, up) == 1.0f ? up : glm::normalize(up);
    if (std::abs(glm::dot(direction, unitUp)) > 0.9999f) {
        // Looking straight along `up`: any perpendicular will do as the up vector.
        up = std::abs(direction.z) < 0.9f ? axis::forward : axis::right;
    }
    return glm::quatLookAtLH(direction, up);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding from taking acos out
    // of range.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = AngleDegrees(from, to);
    if (angle <= maxDegreesDelta || angle == 0.0f) return to;
    // slerp wants a fraction of the way: 15 degrees allowed out of 60 gives 0.25.
    return glm::slerp(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
