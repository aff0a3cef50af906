#pragma once

namespace engine {

// What the navigation mesh is cut for: the walking agent and the voxel grid.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int tileCells = 64;  // tile edge, in cells
};

}  // namespace engine
