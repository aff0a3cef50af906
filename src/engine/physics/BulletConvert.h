/*
 * Copies vectors, rotations and rigid transforms between the two libraries component by component,
 * with no change of axes, units or scale.
 */
#pragma once

// glm <-> Bullet conversions, for the physics sources only.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bullet {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(glm::vec3 position, const glm::quat& rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The glm constructor takes w first, Bullet's takes it last; keeping Bullet's order here would
// still compile but give a different rotation.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::bullet
