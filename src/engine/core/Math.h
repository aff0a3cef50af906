#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The game's axes: +Z forward, +Y up, +X right. Angles in the API are degrees.
namespace axis {
inline constexpr glm::vec3 forward{0, 0, 1};
inline constexpr glm::vec3 up{0, 1, 0};
inline constexpr glm::vec3 right{1, 0, 0};
}  // namespace axis

// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
glm::quat EulerDegrees(glm::vec3 degrees);
glm::vec3 ToEulerDegrees(const glm::quat& rotation);
// Rotation whose forward points along `direction` with its up as close to `up` as it can be.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = axis::up);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
float AngleDegrees(const glm::quat& a, const glm::quat& b);

}  // namespace engine
