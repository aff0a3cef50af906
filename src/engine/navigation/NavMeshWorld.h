#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshTileBuilder.h"

class dtCrowd;
struct dtCrowdAgent;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class Collider;
class Engine;
class NavAgent;
struct NavMeshGeometry;

struct AgentEntry {
    NavAgent* agent = nullptr;
    Ref<NavAgent> ref;
    int crowdIndex = -1;  // -1 while it is not on the mesh
    bool hasDestination = false;
    glm::vec3 destination{0};  // as asked
    glm::vec3 handed{0};       // the destination as last handed to the crowd
    glm::vec3 target{0};       // the mesh point last requested
    bool requested = false;    // a move toward `target` is under way
    bool arrived = false;
    bool stopped = false;
    glm::vec3 hold{0};     // where a stopped agent stays
    glm::vec3 written{0};  // the transform position last written
};

// The Detour side of NavMesh: mesh, queries, crowd and agents.
class NavMeshWorld {
public:
    explicit NavMeshWorld(Engine& engine);
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    bool Build(const NavMeshBuildSettings& settings);
    // Where built meshes are kept between runs; empty keeps none.
    void SetCacheFolder(std::filesystem::path folder) { cache_.SetFolder(std::move(folder)); }
    const std::filesystem::path& cacheFolder() const { return cache_.folder(); }
    // Whether the last Build read the mesh from the cache rather than building it.
    bool meshFromCache() const { return fromCache_; }
    // Before agents move, or before a query (`forQuery`) even with no agents about.
    void BuildIfChanged(const NavMeshBuildSettings& settings, bool forQuery = false);
    bool hasMesh() const { return mesh_ != nullptr; }
    bool NearestPoint(glm::vec3 near, float maxDistance, glm::vec3& onMesh) const;
    glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 to) const;
    bool FindPath(glm::vec3 from, glm::vec3 to, float maxOffMesh, std::vector<glm::vec3>& corners) const;
    std::vector<std::vector<glm::vec3>> WalkablePolygons() const;
    void Update(float dt);
    void StaticChanged(Collider& collider, bool added);

    // Agents.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool SetDestination(AgentEntry& e, glm::vec3 target);
    void SetStopped(AgentEntry& e, bool stopped);
    float RemainingDistance(const AgentEntry& e) const;
    bool HasPath(const AgentEntry& e) const;
    bool PathPending(const AgentEntry& e) const;
    glm::vec3 Velocity(const AgentEntry& e) const;
    bool Warp(AgentEntry& e, glm::vec3 position);
    void ResetPath(AgentEntry& e);
    bool OnMesh(const AgentEntry& e) const;
    std::size_t agentCount() const { return agents_.size(); }
    const dtNavMesh* mesh() const { return mesh_.get(); }

    // Read-only views for debug drawing; null while there is no mesh or crowd.
    const dtNavMesh* detourMesh() const { return mesh_.get(); }
    const dtCrowd* detourCrowd() const { return crowd_.get(); }
    const std::vector<std::unique_ptr<AgentEntry>>& agents() const { return agents_; }

private:
    struct Baked {
        glm::vec3 min;
        glm::vec3 max;
    };

    NavMeshGeometry CollectGeometry();
    bool Bakeable(const Collider& c) const;
    static std::string SettingsProblem(const NavMeshBuildSettings& settings);
    bool LayOutGrid(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    bool ResetMesh();
    bool BuildAllTiles(const NavMeshGeometry& geometry, const NavMeshCacheKey& key);
    bool LoadStoredTiles(const NavMeshCacheKey& key);
    void RebuildTiles(const NavMeshBuildSettings& settings);
    // Hands a built tile to the mesh; false (with a log line when it failed) when it is not added.
    bool AddTile(std::pair<int, int> at, NavMeshTileBuilder::Result& tile);
    bool ResetCrowd(int capacity);
    void Place(AgentEntry& e, glm::vec3 position);
    void Unplace(AgentEntry& e);
    void RequestMove(AgentEntry& e);
    unsigned char UpdateFlags(const AgentEntry& e, const dtCrowdAgent& ag) const;
    void ApplyParameters(AgentEntry& e);
    bool Nearest(glm::vec3 point, glm::vec3 halfExtents, unsigned int& ref, glm::vec3& onMesh) const;
    float CornerDistance(const AgentEntry& e, bool& reachesEnd) const;
    bool SearchPath(glm::vec3 from, glm::vec3 to, float maxOffMesh, std::vector<glm::vec3>& corners) const;
    void WriteBack(AgentEntry& e, float dt);

    Engine& engine_;
    NavMeshBuildSettings built_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    int crowdCapacity_ = 0;
    glm::vec3 origin_{0};
    float minY_ = 0;
    float maxY_ = 0;
    int tilesX_ = 0;
    int tilesZ_ = 0;
    unsigned int tileBits_ = 0;  // of a polygon reference; the rest number polygons
    NavMeshCache cache_;
    bool fromCache_ = false;
    std::vector<std::unique_ptr<AgentEntry>> agents_;
    std::unordered_map<const Collider*, Baked> baked_;
    std::vector<Ref<Collider>> added_;  // static colliders that appeared since the last build
    std::vector<Baked> dirty_;          // places whose tiles need rebuilding
    bool changed_ = true;               // static colliders came or went since the last build
    unsigned frame_ = 0;                // crowd updates so far

    // The last ways asked for (FindPath), good while the mesh is the one they were found on.
    struct PathQuery {
        glm::vec3 from;
        glm::vec3 to;
        float maxOffMesh;
    };
    struct KnownPath {
        PathQuery query{};
        std::uint64_t meshVersion = 0;  // none yet
        bool found = false;
        std::vector<glm::vec3> corners;
    };
    std::uint64_t meshVersion_ = 1;  // changes whenever tiles are built, read or removed
    mutable std::array<KnownPath, 8> knownPaths_;
    mutable std::size_t nextKnownPath_ = 0;
    mutable std::vector<unsigned int> pathPolys_;  // scratch space of a path search
    mutable std::vector<float> pathPoints_;
};

}  // namespace engine
