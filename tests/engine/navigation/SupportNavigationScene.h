#pragma once

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace navigation_test {

// A static box of `size` centred at `at`, as level geometry is.
inline engine::SceneObject& StaticBox(engine::Engine& e, const char* name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    engine::Engine::ConstructionScope scope(e);
    o.Add<engine::BoxCollider>().size = size;
    return o;
}

// A 40 m floor (top at y = 0) with a 12 m wall across the straight line from west to east.
inline void BuildYard(engine::Engine& e) {
    StaticBox(e, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    StaticBox(e, "Wall", {0, 1, 0}, {1, 2, 12});
}

}  // namespace navigation_test
