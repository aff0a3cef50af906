/*
 * Builds the input afresh on each read from two independent parts: the walk toward the destination
 * and the nearest tagged object to fire at. The bot can therefore walk one way while it shoots
 * another.
 */
#include "kit/input/BotInput.h"

#include <limits>

#include "engine/core/Engine.h"
#include "kit/character/CharacterMotor.h"

namespace kit {

InputState BotInput::Read(CharacterMotor& motor) {
    InputState state;
    if (destination) {
        if (const std::optional<glm::vec3> goal = destination()) state.move = MoveToward(motor, *goal);
    }
    if (engine::SceneObject* target = NearestTarget(motor)) {
        state.aim = true;
        state.fire = true;
        state.aimAt = target->transform().position();
    }
    return state;
}

engine::SceneObject* BotInput::NearestTarget(CharacterMotor& motor) const {
    const glm::vec3 from = motor.transform().position();
    engine::SceneObject* nearest = nullptr;
    // Starting at the range itself with a <= test lets a target at exactly 30 units count at the
    // default range; of two equally near, the later one wins.
    float best = engageRange;
    for (engine::SceneObject* candidate : motor.engine().FindAllByTag(targetTag)) {
        const float distance = glm::distance(from, candidate->transform().position());
        if (distance <= best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

// The walk toward a world point, expressed in the camera's frame as the input is.
glm::vec2 BotInput::MoveToward(CharacterMotor& motor, glm::vec3 point) const {
    glm::vec3 toward = point - motor.transform().position();
    // Height is ignored, so a goal straight above counts as reached.
    toward.y = 0;
    if (glm::length(toward) <= arriveDistance) return glm::vec2(0);
    const glm::vec3 local = glm::inverse(motor.viewHeading()) * glm::normalize(toward);
    const glm::vec2 flat(local.x, local.z);
    // Dropping local.y can shorten the vector; normalizing restores full speed, and the length
    // test avoids dividing by zero.
    return glm::length(flat) > 1e-5f ? glm::normalize(flat) : glm::vec2(0);
}

}  // namespace kit
