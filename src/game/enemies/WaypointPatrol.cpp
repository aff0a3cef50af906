/*
 * Keeps an index into a route's children, checks it before use and moves it on when the walker is
 * near.
 */
#include "game/enemies/WaypointPatrol.h"

namespace game {

bool WaypointPatrol::Current(const engine::Ref<engine::SceneObject>& route, glm::vec3& point) const {
    if (!route || currentWP < 0 || static_cast<std::size_t>(currentWP) >= route->childCount()) return false;
    point = route->child(static_cast<std::size_t>(currentWP)).transform().position();
    return true;
}

void WaypointPatrol::AdvanceWhenClose(const engine::Ref<engine::SceneObject>& route, glm::vec3 position, float switchDistance) {
    glm::vec3 point;
    if (!Current(route, point) || glm::length(point - position) >= switchDistance) return;
    // With three points, index 2 goes to 3 % 3 = 0.
    currentWP = (currentWP + 1) % static_cast<int>(route->childCount());
}

}  // namespace game
