#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "kit/character/InputSource.h"

namespace engine {
class SceneObject;
}

namespace kit {

// A simple player for headless runs: walks toward the destination it is given, and aims
// and fires at the nearest active object with the target tag within range.
class BotInput : public InputSource {
public:
    std::string targetTag = "Enemy";
    float engageRange = 30.0f;
    float arriveDistance = 0.5f;
    // Where to walk now; none holds position.
    std::function<std::optional<glm::vec3>()> destination;

    InputState Read(CharacterMotor& motor) override;

private:
    engine::SceneObject* NearestTarget(CharacterMotor& motor) const;
    glm::vec2 MoveToward(CharacterMotor& motor, glm::vec3 point) const;
};

}  // namespace kit
