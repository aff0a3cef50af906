#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class SceneLighting;
}

namespace desktop {

// The light of one frame as the shaders take it: the scene's lighting (or a plain day
// under the camera's background colour) and the glowing lights nearest the camera.
struct FrameLighting {
    static constexpr std::size_t kMaxLights = 4;
    struct Point {
        glm::vec3 position{0};
        float range = 1;
        glm::vec3 color{0};  // brightness included
    };

    glm::vec3 towardSun = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.35f));
    glm::vec3 sunColor{0.85f, 0.82f, 0.75f};  // black while the sun is down
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    glm::vec3 skyTop{0.30f, 0.47f, 0.70f};
    glm::vec3 skyHorizon{0.46f, 0.58f, 0.70f};
    glm::vec3 fogColor{0.46f, 0.58f, 0.70f};
    float fogDensity = 0.012f;
    float glow = 1;
    std::array<Point, kMaxLights> lights{};
    std::size_t lightCount = 0;

    // From the scene's lighting; without one, a day whose sky and fog are `background`.
    static FrameLighting From(const engine::SceneLighting* lighting, engine::Color background);
    bool sunUp() const { return sunColor != glm::vec3(0); }
    // How much a glowing light shows here, 0..1: fully at night and indoors, not at all in
    // full daylight, where its pool would be lost in the sun.
    float darkness() const;
};

}  // namespace desktop
