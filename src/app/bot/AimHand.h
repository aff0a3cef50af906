#pragma once

#include <glm/glm.hpp>

#include "app/bot/PilotSkill.h"

namespace engine {
class Random;
}

namespace app {

// The hand on the mouse: turns the view toward where the pilot wants to look no faster
// than a wrist moves, and, on a target, lands a little off it and creeps in while it holds.
// Its answer is the look input of one update (degrees of yaw to the right, pitch up).
class AimHand {
public:
    AimHand(const PilotSkill& skill, engine::Random& random) : skill_(skill), random_(random) {}

    // Turns toward `point` seen from `eye` along `forward`. `target` names what is aimed
    // at: a new one is taken with a fresh error that shrinks as the hand holds it; null
    // looks without aiming (walking, looking around), error-free.
    glm::vec2 TurnToward(glm::vec3 eye, glm::vec3 forward, glm::vec3 point, const void* target, double now, float seconds);
    // Turns toward a yaw and pitch (degrees), without aiming.
    glm::vec2 TurnTo(glm::vec3 forward, glm::vec2 angles, float seconds);
    // Looking around: turns at a steady yaw rate (degrees a second, to the right when
    // positive) and levels the view toward `pitchDegrees`.
    glm::vec2 Sweep(glm::vec3 forward, float yawPerSecond, float pitchDegrees, float seconds);

    // Degrees between the view and the true target of the last aimed turn.
    float offTarget() const { return offTarget_; }
    // The error the hand holds now, in degrees.
    float error(double now) const;

    // Yaw (to the right of +Z) and pitch (up) of a direction, in degrees.
    static glm::vec2 Angles(glm::vec3 direction);

private:
    glm::vec2 Turn(glm::vec2 have, glm::vec2 want, float seconds) const;
    void Tremble(float seconds);

    const PilotSkill& skill_;
    engine::Random& random_;
    const void* target_ = nullptr;
    double takenAt_ = 0;
    float sweep_ = 0;      // degrees the hand had to travel to the target: a long flick lands wider
    glm::vec2 wobble_{0};  // where the error sits now, inside the unit disc
    float offTarget_ = 180;
};

}  // namespace app
