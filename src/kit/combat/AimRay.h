#pragma once

#include <glm/glm.hpp>

namespace kit {

// A ray in world space: where a character's shots go.
struct AimRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};

}  // namespace kit
