#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// A loop over the ordered children of a route object: the current point moves on to the
// next one, wrapping to the first after the last, once the walker is close enough to it.
class WaypointPatrol {
public:
    // The current point's position; false when there is no route or it has no points.
    bool Current(const engine::Ref<engine::SceneObject>& route, glm::vec3& point) const;
    // Moves on when `position` is closer than `switchDistance` to the current point.
    void AdvanceWhenClose(const engine::Ref<engine::SceneObject>& route, glm::vec3 position, float switchDistance);

    int currentWP = 0;
};

}  // namespace game
