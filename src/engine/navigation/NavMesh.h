#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class Engine;
class NavMeshWorld;

// The navigation mesh of the scene and the crowd of agents on it (Recast and Detour).
//
// The mesh is built from the static colliders (solid, enabled, with no PhysicsBody and not
// part of an object that carries a NavAgent) when a scene has loaded, whenever
// Build() is called, and lazily: before agents move (when there are any) and before a
// query, if static colliders have come or gone since the last build, the tiles they touch
// are rebuilt (the whole mesh when none exists yet). Static colliders moved by their
// transform are not followed.
//
// With a cache folder set, a whole-mesh build is stored there per scene, and the next build
// of the same geometry with the same settings reads it back instead (see NavMeshCache).
class NavMesh : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Navigation; }
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    // What the mesh is cut for; change before building.
    NavMeshBuildSettings settings;

    // Builds the whole mesh now; false when nothing in the scene is walkable.
    bool Build();
    // Where built meshes are kept between runs (in a navmesh folder inside it); it starts as
    // the engine's cache folder. Empty keeps none.
    void SetCacheFolder(std::filesystem::path folder);
    const std::filesystem::path& cacheFolder() const;
    bool hasMesh() const;
    // The mesh point nearest `near` within maxDistance.
    bool NearestPoint(glm::vec3 near, float maxDistance, glm::vec3& onMesh);
    // The furthest point toward `to` that stays on the walkable area, at the mesh's height
    // there. Where there is no mesh near `from`, `to` itself: nothing holds the mover.
    glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 to);
    // A walkable way from `from` to `to`, both within maxOffMesh of the mesh, that ends on
    // `to`'s own polygon: true with the path's corners (from the start to the end), false when
    // either end is off the mesh or the way stops short (a wall, a gap, an island).
    bool FindPath(glm::vec3 from, glm::vec3 to, float maxOffMesh, std::vector<glm::vec3>& corners);
    // The walkable polygons as they stand (built first if the scene changed), each as its
    // corners: what a level picture shades as the ground one can walk on.
    std::vector<std::vector<glm::vec3>> WalkablePolygons();

    void OnAfterRoutines() override;
    void OnSceneLoaded() override;

    NavMeshWorld& world() { return *world_; }

private:
    Engine& engine_;
    std::unique_ptr<NavMeshWorld> world_;
};

}  // namespace engine
