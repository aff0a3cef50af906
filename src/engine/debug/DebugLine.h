#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

// One segment of a debug drawing, in world space.
struct DebugLine {
    glm::vec3 from;
    glm::vec3 to;
    Color color;
};

using DebugLines = std::vector<DebugLine>;

}  // namespace engine
