#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshTileData.h"

namespace engine {

struct NavMeshGeometry;

// Runs Recast over one tile of the grid at a time and packs the result as Detour tile data.
// A builder keeps its Recast context and selection buffers from one tile to the next; use one
// per thread.
class NavMeshTileBuilder {
public:
    // Bump whenever the way tiles are cut changes (a fixed parameter, a step): stored meshes
    // built the old way are then rebuilt.
    static constexpr int kRecipe = 2;

    enum class Outcome { Built, Empty, Failed };
    struct Result {
        Outcome outcome = Outcome::Empty;
        NavMeshTileData data;  // when built
        std::string failure;   // when failed: the step, and Recast's word on it
    };

    NavMeshTileBuilder(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, glm::vec3 origin, float minY,
                       float maxY);
    ~NavMeshTileBuilder();
    NavMeshTileBuilder(const NavMeshTileBuilder&) = delete;
    NavMeshTileBuilder& operator=(const NavMeshTileBuilder&) = delete;

    // Empty when nothing in the tile is walkable.
    Result Build(int tileX, int tileZ);

    float tileWorldSize() const;

private:
    struct Work;  // Recast's configuration and buffers

    void Configure(int tileX, int tileZ);
    bool SelectGeometry();
    bool Rasterise();
    bool FillBoxes();
    bool Partition();
    bool Polygonise();
    Result Create(int tileX, int tileZ);
    Result Failed(const char* step);

    const NavMeshGeometry& geometry_;
    NavMeshBuildSettings settings_;
    glm::vec3 origin_;
    float minY_;
    float maxY_;
    std::unique_ptr<Work> work_;
    std::vector<int> triangles_;
    std::vector<int> boxes_;
    std::vector<unsigned char> areas_;
};

}  // namespace engine
