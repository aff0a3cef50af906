/*
 * Turns a transform to face a point, at once or by a limited step.
 */
#include "game/props/Facing.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

void Facing::LookAt(engine::Transform& t, glm::vec3 point) { t.LookAt(point, engine::axis::up); }

void Facing::TurnToward(engine::Transform& t, glm::vec3 point, float degreesPerSecond, float seconds) {
    const glm::vec3 direction = point - t.position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::quat wanted = engine::LookRotation(direction, engine::axis::up);
    t.SetRotation(engine::RotateTowards(t.rotation(), wanted, degreesPerSecond * seconds));
}

}  // namespace game
