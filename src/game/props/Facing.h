#pragma once

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace game {

// Turning a transform to face a point, with world up as up: at once, as the enemies aim,
// or at most a turn rate's worth per update, as a walking shooter swings round.
class Facing {
public:
    static void LookAt(engine::Transform& t, glm::vec3 point);
    static void TurnToward(engine::Transform& t, glm::vec3 point, float degreesPerSecond, float seconds);
};

}  // namespace game
