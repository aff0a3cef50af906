#pragma once

#include "engine/core/Color.h"
#include "engine/debug/DebugLine.h"

namespace engine {

class NavMesh;

// The navigation mesh and the agents' ways across it as lines, for the window's debug
// view: every polygon edge of the mesh, and for each agent on the mesh the way from where
// it stands through the corners it steers for to the point it was sent to.
class NavMeshOutlines {
public:
    static constexpr Color kMeshColor{0.2f, 0.6f, 1.0f, 1.0f};
    static constexpr Color kPathColor{1.0f, 0.3f, 0.9f, 1.0f};
    static constexpr float kLift = 0.05f;  // above the surface, so the lines are not buried in it

    static void AddMesh(NavMesh& navMesh, DebugLines& out);
    static void AddAgentPaths(NavMesh& navMesh, DebugLines& out);
};

}  // namespace engine
