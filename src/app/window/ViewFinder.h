#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"

namespace engine {
class Engine;
}

namespace desktop {

// Where the scene is seen from this frame, in the engine's axes (+Z forward, +Y up, +X right).
struct ViewPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    engine::Color background{0.46f, 0.58f, 0.70f, 1.0f};
    std::string source;  // which camera it came from, for the debug view

    // OpenGL's eye space looks down -Z; the engine's cameras look down +Z.
    glm::mat4 ViewMatrix() const;
    glm::mat4 Projection(float aspect) const;
};

// Picks the camera the player sees through: a cut-scene camera in flight, else the
// player's third-person camera (its shake included), else a scene camera, else a view
// from above and behind the origin.
class ViewFinder {
public:
    static ViewPose Find(engine::Engine& engine);
};

}  // namespace desktop
