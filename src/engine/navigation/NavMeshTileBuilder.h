#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

struct NavMeshGeometry;

// Runs Recast over one tile of the grid and packs the result as Detour tile data.
class NavMeshTileBuilder {
public:
    NavMeshTileBuilder(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, glm::vec3 origin,
                       float minY, float maxY);

    // Tile data for dtNavMesh::addTile (allocated with dtAlloc; the mesh takes it), or
    // null when nothing in the tile is walkable.
    unsigned char* Build(int tileX, int tileZ, int& size);

    float tileWorldSize() const;

private:
    const NavMeshGeometry& geometry_;
    NavMeshBuildSettings settings_;
    glm::vec3 origin_;
    float minY_;
    float maxY_;
    std::vector<int> selected_;
    std::vector<unsigned char> areas_;
};

}  // namespace engine
