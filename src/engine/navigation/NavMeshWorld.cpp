// The Detour side of navigation, in five parts:
//   building     the level's geometry, the tile grid, every tile built (or read from the cache)
//   keeping up   the tiles round static colliders that came or went, rebuilt
//   queries      nearest point, moving along the surface
//   the crowd    placing agents, what the crowd does for each every frame, writing them back
//   agents       what NavAgent asks: destination, stop, remaining distance, warp
#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshCacheKey.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshTileBuilder.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Size of the search's node pool. A search that runs out of nodes ends with a partial path, which
// FindPath reports as no way there.
constexpr int kMaxQueryNodes = 2048;
constexpr int kAvoidanceQuality = 0;       // of the four presets below: the lightest
constexpr unsigned kShortcutInterval = 4;  // frames between an agent's checks for a shortcut
constexpr float kArriveDistance = 0.05f;   // closer than this to the end counts as there
constexpr float kSameDestination = 0.1f;   // asking again for about the same place changes nothing
// A transform further than this from the position last written was moved by something other than
// the crowd, and Update places the agent afresh.
constexpr float kTeleportDistance = 1e-3f;
// These are half extents, so the box searched is 4 across and 8 high, centred on the point.
const glm::vec3 kPlaceExtents{2.0f, 4.0f, 2.0f};  // how far an agent or a target may be snapped

// Smallest power of two not below v, found by copying the highest set bit of v - 1 into every
// lower bit and adding 1: 5 gives 4 (100), then 7 (111), then 8. The decrement at the start keeps
// an exact power as it is. v must be at least 1, as 0 wraps round and comes back as 0.
unsigned int NextPow2(unsigned int v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Counts the shifts until nothing is left, which is the logarithm rounded down: 8 gives 3, and so
// does 15. LayOutGrid passes a power of two, where it is exact.
unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while (v >>= 1) ++r;
    return r;
}

// Translates the agent's settings into the crowd's. Place uses the result as it is;
// ApplyParameters calls this every frame and then overrides the speed and the update flags.
dtCrowdAgentParams ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    // The lower bounds here keep a zero or negative setting on the agent from reaching the crowd.
    // Both ranges below are multiples of this clamped radius, so they stay above 0 as well.
    p.radius = std::max(a.radius, 0.05f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Neighbours and walls within 3 m of a half-metre agent are steered round: far enough to
    // turn aside at walking speed, near enough to keep the count (and the cost) down.
    p.collisionQueryRange = p.radius * 6;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;  // more as the frame needs (UpdateFlags)
    p.obstacleAvoidanceType = kAvoidanceQuality;
    p.separationWeight = 2;
    return p;
}

glm::vec3 ToGlm(const float* v) { return {v[0], v[1], v[2]}; }

// Clears the actual velocity, the one adjusted for avoidance and the desired one. The crowd
// accelerates from the velocity it finds, so a leftover would carry a halted agent on in the next
// update.
void ZeroVelocity(dtCrowdAgent& ag) {
    std::fill(std::begin(ag.vel), std::end(ag.vel), 0.0f);
    std::fill(std::begin(ag.nvel), std::end(ag.nvel), 0.0f);
    std::fill(std::begin(ag.dvel), std::end(ag.dvel), 0.0f);
}

// True while a target has been asked for but its path is not found yet; until then the agent's
// corners say nothing about the new target.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Runs Recast over the given tiles on several threads (tiles share nothing but the
// geometry, which is only read) and returns them in the order asked for, so the mesh is the
// same however the work was split.
std::vector<NavMeshTileBuilder::Result> BuildTiles(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                                   glm::vec3 origin, float minY, float maxY,
                                                   const std::vector<std::pair<int, int>>& tiles) {
    // One slot per tile, sized up front: each thread writes to slots of its own, so no lock is
    // needed and the order does not depend on which thread finishes first.
    std::vector<NavMeshTileBuilder::Result> out(tiles.size());
    // hardware_concurrency may return 0 when the number is unknown, hence at least 1.
    const unsigned int cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({tiles.size(), cores, 8});
    auto work = [&](std::size_t first) {
        NavMeshTileBuilder builder(geometry, settings, origin, minY, maxY);
        // Each worker takes every workers-th tile. With 10 tiles and 4 workers, worker 1 builds
        // tiles 1, 5 and 9, so a costly corner of the level is shared out instead of landing on
        // one thread.
        for (std::size_t i = first; i < tiles.size(); i += workers) {
            out[i] = builder.Build(tiles[i].first, tiles[i].second);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
    // The calling thread does the first share itself, so only workers - 1 threads are started.
    // With no tiles there are no workers, and nothing runs.
    if (workers > 0) work(0);
    // The threads work on this function's locals by reference, so they must all have ended before
    // it returns.
    for (std::thread& t : threads) t.join();
    return out;
}

}  // namespace

NavMeshWorld::NavMeshWorld(Engine& engine)
    : engine_(engine),
      mesh_(nullptr, dtFreeNavMesh),
      query_(nullptr, dtFreeNavMeshQuery),
      crowd_(nullptr, dtFreeCrowd),
      filter_(std::make_unique<dtQueryFilter>()) {}

NavMeshWorld::~NavMeshWorld() {
    // An agent may outlive this world. Its pointer to the entry is cleared here, or it would go on
    // using memory that is freed with agents_.
    for (auto& e : agents_) {
        if (NavAgent* a = e->ref.get()) a->entry_ = nullptr;
    }
    // The crowd and the query hold plain pointers to the mesh, so they go first and the mesh last.
    // Build tears them down in the same order.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

// ---- building ----

bool NavMeshWorld::Bakeable(const Collider& c) const {
    // Movers carry their own colliders; baking them would cut holes where they stand.
    return !c.trigger && !c.body() && !c.object().GetInParent<NavAgent>();
}

// Gathers the shapes of all live, bakeable colliders under the engine's roots and refills baked_
// with their bounds. Those bounds are how StaticChanged later knows which area a removed collider
// had covered, without asking the collider itself.
NavMeshGeometry NavMeshWorld::CollectGeometry() {
    NavMeshGeometry geometry;
    baked_.clear();
    for (const auto& root : engine_.roots()) {
        for (Collider* c : root->GetAllInChildren<Collider>()) {
            if (!c->live() || !Bakeable(*c)) continue;
            const ColliderShape shape = c->WorldShape();
            geometry.Add(shape);
            Baked bounds;
            shape.Bounds(bounds.min, bounds.max);
            baked_[c] = bounds;
        }
    }
    return geometry;
}

bool NavMeshWorld::Build(const NavMeshBuildSettings& settings) {
    ++meshVersion_;
    built_ = settings;
    fromCache_ = false;
    for (auto& e : agents_) Unplace(*e);
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    const NavMeshGeometry geometry = CollectGeometry();
    added_.clear();
    dirty_.clear();
    changed_ = false;
    if (const std::string problem = SettingsProblem(settings); !problem.empty()) {
        engine_.log().Error("navigation: cannot build with these settings: " + problem);
        return false;
    }
    if (geometry.empty() || !LayOutGrid(geometry, settings)) return false;
    const NavMeshCacheKey key = cache_.enabled() ? NavMeshCacheKey::Of(geometry, settings) : NavMeshCacheKey{};
    fromCache_ = cache_.enabled() && LoadStoredTiles(key);
    if (!fromCache_ && (!mesh_ || !BuildAllTiles(geometry, key))) {
        mesh_.reset();
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxQueryNodes))) {
        query_.reset();
        mesh_.reset();
        return false;
    }
    ResetCrowd(std::max(64, static_cast<int>(agents_.size()) * 2));
    return true;
}

// Returns what is wrong with the settings, or an empty string when they can be used. Build asks
// before laying out the grid, which divides by the tile size.
std::string NavMeshWorld::SettingsProblem(const NavMeshBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "the cell size and height must be above 0";
    if (!positive(s.agentHeight) || !std::isfinite(s.agentRadius) || s.agentRadius < 0 || !std::isfinite(s.agentMaxClimb) ||
        s.agentMaxClimb < 0) {
        return "the agent's height must be above 0 and its radius and climb at least 0";
    }
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90)) return "the agent's slope must be 0 to 90 degrees";
    if (s.tileCells < 8 || s.tileCells > 1024) return "a tile must be 8 to 1024 cells across";
    return {};
}

// Places the tile grid over the level's bounds and makes an empty mesh of that size.
bool NavMeshWorld::LayOutGrid(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    // With 64 cells of 0.25 a tile is 16 across. A level from x = 0 to 40 then starts its grid at
    // -0.25, and 40.25 / 16 rounds up to 3 tiles.
    const float tile = static_cast<float>(settings.tileCells) * settings.cellSize;
    origin_ = geometry.min - glm::vec3(settings.cellSize);
    minY_ = geometry.min.y - settings.cellHeight;
    // Headroom of one agent height above the highest geometry, so that there is space to stand on
    // the topmost floor.
    maxY_ = geometry.max.y + settings.agentHeight;
    const float tilesX = std::ceil((geometry.max.x - origin_.x) / tile);
    const float tilesZ = std::ceil((geometry.max.z - origin_.z) / tile);
    constexpr float kMaxTiles = 1 << 14;
    // Compared as floats, before the casts to int below, so a huge level cannot overflow them; the
    // negated test also catches NaN.
    if (!(tilesX * tilesZ <= kMaxTiles)) {
        engine_.log().Error("navigation: the level is too large for one mesh (" + std::to_string(tilesX * tilesZ) + " tiles)");
        return false;
    }
    tilesX_ = std::max(1, static_cast<int>(tilesX));
    tilesZ_ = std::max(1, static_cast<int>(tilesZ));
    // Bits needed to number the tiles: a grid of 10 by 7 has 70 tiles, rounded up to 128, which
    // takes 7 bits.
    tileBits_ = Log2(NextPow2(static_cast<unsigned int>(tilesX_ * tilesZ_)));
    return ResetMesh();
}

// Replaces the mesh with an empty one on the current grid. It reads built_, origin_ and tileBits_,
// so Build must have stored the settings and LayOutGrid must have set the grid first.
bool NavMeshWorld::ResetMesh() {
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    params.orig[0] = origin_.x;
    params.orig[1] = origin_.y;
    params.orig[2] = origin_.z;
    params.tileWidth = static_cast<float>(built_.tileCells) * built_.cellSize;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits_;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit references; the other 10 are the
    // salt that exposes stale references, and Detour's init refuses fewer. With 7 tile bits, 15
    // remain, or 32768 polygons per tile; at the limit of 14 tile bits, 256 remain.
    params.maxPolys = 1 << (22 - tileBits_);
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        mesh_.reset();
        return false;
    }
    return true;
}

// Every tile of the grid, built on several threads; the result is stored for the next load.
bool NavMeshWorld::BuildAllTiles(const NavMeshGeometry& geometry, const NavMeshCacheKey& key) {
    std::vector<std::pair<int, int>> all;
    for (int z = 0; z < tilesZ_; ++z) {
        for (int x = 0; x < tilesX_; ++x) all.emplace_back(x, z);
    }
    std::vector<NavMeshTileBuilder::Result> built = BuildTiles(geometry, built_, origin_, minY_, maxY_, all);
    NavMeshCache::Packed packed;
    int tiles = 0;
    for (std::size_t i = 0; i < built.size(); ++i) {
        // The state before this tile, so that a tile refused below can be cut off the end of the
        // pack again.
        const std::uint32_t packedTiles = packed.tiles;
        const std::size_t packedBytes = packed.bytes.size();
        if (cache_.enabled()) packed.Add(built[i].data);  // before the mesh writes into it
        if (AddTile(all[i], built[i])) {
            ++tiles;
        } else {  // a tile the mesh refused is not stored either
            packed.bytes.resize(packedBytes);
            packed.tiles = packedTiles;
        }
    }
    // A level without a single usable tile counts as a failed build, and nothing is stored for it.
    if (tiles == 0) return false;
    std::string problem;
    // Failing to store costs only time at the next load, so it is a warning and the build still
    // succeeds.
    if (cache_.enabled() && !cache_.Store(engine_.scenes().activeSceneName(), key, packed, problem)) {
        engine_.log().Warning("navigation: the mesh is built but not stored: " + problem);
    }
    return true;
}

// The tiles stored by an earlier build of the same level, if there are any and they are sound.
bool NavMeshWorld::LoadStoredTiles(const NavMeshCacheKey& key) {
    std::string problem;
    std::optional<std::vector<NavMeshTileData>> stored = cache_.Load(engine_.scenes().activeSceneName(), key, problem);
    if (!problem.empty()) engine_.log().Warning("navigation: " + problem + "; building the mesh again");
    if (!stored) return false;
    for (NavMeshTileData& tile : *stored) {
        // The position comes from the stored bytes, so it is checked against the grid just laid
        // out.
        const bool inGrid = tile.tileX() >= 0 && tile.tileX() < tilesX_ && tile.tileZ() >= 0 && tile.tileZ() < tilesZ_;
        if (!inGrid || dtStatusFailed(mesh_->addTile(tile.data(), tile.size(), DT_TILE_FREE_DATA, 0, nullptr))) {
            engine_.log().Warning("navigation: the stored mesh does not fit this level; building it again");
            // Some tiles may already be in the mesh. Starting from an empty one keeps the rebuild
            // from running into them, as Detour refuses a second tile in the same place.
            ResetMesh();
            return false;
        }
        // Only after addTile has succeeded: until then the tile still owns its buffer and frees it
        // if the mesh refuses it.
        tile.Release();  // the mesh frees it now
    }
    return true;
}

// ---- keeping up ----

void NavMeshWorld::BuildIfChanged(const NavMeshBuildSettings& settings, bool forQuery) {
    // Changes wait while nobody needs the mesh: without agents and without a query they pile up in
    // added_ and dirty_ and are handled together later.
    if (!changed_ || (agents_.empty() && !forQuery)) return;
    if (!mesh_) {
        Build(settings);
        return;
    }
    for (const Ref<Collider>& ref : added_) {
        Collider* c = ref.get();
        // By now a collider may be gone, no longer live, not bakeable, or already part of the mesh
        // because a full build picked it up; none of these makes a tile dirty.
        if (!c || !c->live() || !Bakeable(*c) || baked_.count(c)) continue;
        Baked bounds;
        c->WorldShape().Bounds(bounds.min, bounds.max);
        dirty_.push_back(bounds);
    }
    added_.clear();
    changed_ = false;
    if (!dirty_.empty()) RebuildTiles(settings);
}

void NavMeshWorld::RebuildTiles(const NavMeshBuildSettings& settings) {
    ++meshVersion_;
    const NavMeshGeometry geometry = CollectGeometry();
    std::vector<Baked> dirty;
    dirty.swap(dirty_);
    if (geometry.empty()) {
        Build(settings);
        return;
    }
    const float tile = static_cast<float>(built_.tileCells) * built_.cellSize;
    const bool outside = geometry.min.x < origin_.x || geometry.min.z < origin_.z ||
                         geometry.max.x > origin_.x + static_cast<float>(tilesX_) * tile ||
                         geometry.max.z > origin_.z + static_cast<float>(tilesZ_) * tile || geometry.min.y < minY_ ||
                         geometry.max.y + built_.agentHeight > maxY_ + 1e-3f;
    if (outside) {  // the grid no longer covers the level
        Build(settings);
        return;
    }
    // A change reaches as far as the agent's radius beyond it, plus the tile border.
    const float reach = built_.agentRadius + 4 * built_.cellSize;
    std::vector<bool> redo(static_cast<std::size_t>(tilesX_ * tilesZ_), false);
    for (const Baked& b : dirty) {
        const int x0 = std::clamp(static_cast<int>(std::floor((b.min.x - reach - origin_.x) / tile)), 0, tilesX_ - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((b.max.x + reach - origin_.x) / tile)), 0, tilesX_ - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((b.min.z - reach - origin_.z) / tile)), 0, tilesZ_ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((b.max.z + reach - origin_.z) / tile)), 0, tilesZ_ - 1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) redo[static_cast<std::size_t>(z * tilesX_ + x)] = true;
        }
    }
    std::vector<std::pair<int, int>> tiles;
    for (int z = 0; z < tilesZ_; ++z) {
        for (int x = 0; x < tilesX_; ++x) {
            if (redo[static_cast<std::size_t>(z * tilesX_ + x)]) tiles.emplace_back(x, z);
        }
    }
    std::vector<NavMeshTileBuilder::Result> built = BuildTiles(geometry, built_, origin_, minY_, maxY_, tiles);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (dtTileRef old = mesh_->getTileRefAt(tiles[i].first, tiles[i].second, 0)) {
            mesh_->removeTile(old, nullptr, nullptr);
        }
        AddTile(tiles[i], built[i]);
    }
    // Agents whose polygons went are found again by the crowd's own validity checks.
}

// Returns true only when the mesh has taken the tile and its buffer. An empty tile is an ordinary
// result and gives false without a message; a failed or refused one is logged.
bool NavMeshWorld::AddTile(std::pair<int, int> at, NavMeshTileBuilder::Result& tile) {
    const std::string where = "navigation: tile (" + std::to_string(at.first) + ", " + std::to_string(at.second) + ")";
    if (tile.outcome == NavMeshTileBuilder::Outcome::Failed) {
        engine_.log().Error(where + " could not be built: " + tile.failure);
        return false;
    }
    if (tile.outcome == NavMeshTileBuilder::Outcome::Empty) return false;
    const int size = tile.data.size();
    if (dtStatusFailed(mesh_->addTile(tile.data.data(), size, DT_TILE_FREE_DATA, 0, nullptr))) {
        engine_.log().Error(where + " was built but the mesh refused it");
        return false;
    }
    tile.data.Release();  // the mesh frees it now
    return true;
}

// Only notes the change; the work waits for BuildIfChanged. A new collider is kept as a reference,
// and its bounds are read then.
void NavMeshWorld::StaticChanged(Collider& collider, bool added) {
    if (added) {
        added_.emplace_back(collider);
        changed_ = true;
        return;
    }
    auto it = baked_.find(&collider);
    // Not in the mesh, such as a trigger or a collider added and removed between two rebuilds, so
    // there is nothing to redo.
    if (it == baked_.end()) return;
    dirty_.push_back(it->second);
    baked_.erase(it);
    changed_ = true;
}

// ---- queries ----

bool NavMeshWorld::Nearest(glm::vec3 point, glm::vec3 halfExtents, unsigned int& ref, glm::vec3& onMesh) const {
    ref = 0;
    if (!query_) return false;
    float nearest[3];
    dtPolyRef found = 0;
    // Finding no polygon in the box is not an error to Detour, so the reference has to be checked
    // as well as the status.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &found, nearest)) || !found) {
        return false;
    }
    ref = found;
    onMesh = ToGlm(nearest);
    return true;
}

bool NavMeshWorld::NearestPoint(glm::vec3 near, float maxDistance, glm::vec3& onMesh) const {
    if (!(maxDistance > 0)) return false;
    unsigned int ref = 0;
    glm::vec3 found;
    // Detour searches a box, whose corners lie beyond maxDistance. With a maximum of 1, a point
    // 0.8 away on each axis is inside the box but about 1.39 away, and is refused here.
    if (!Nearest(near, glm::vec3(maxDistance), ref, found) || glm::length(found - near) > maxDistance) return false;
    onMesh = found;
    return true;
}

std::vector<std::vector<glm::vec3>> NavMeshWorld::WalkablePolygons() const {
    std::vector<std::vector<glm::vec3>> polygons;
    if (!mesh_) return polygons;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            std::vector<glm::vec3>& corners = polygons.emplace_back();
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* at = &tile->verts[poly.verts[v] * 3];
                corners.emplace_back(at[0], at[1], at[2]);
            }
        }
    }
    return polygons;
}

bool NavMeshWorld::FindPath(glm::vec3 from, glm::vec3 to, float maxOffMesh, std::vector<glm::vec3>& corners) const {
    // A walker asks for the same way several times a frame; the answer stands until the
    // mesh changes.
    const PathQuery asked{from, to, maxOffMesh};
    for (const KnownPath& known : knownPaths_) {
        if (known.meshVersion == meshVersion_ && std::memcmp(&known.query, &asked, sizeof(asked)) == 0) {
            corners.assign(known.corners.begin(), known.corners.end());
            return known.found;
        }
    }
    const bool found = SearchPath(from, to, maxOffMesh, corners);
    KnownPath& kept = knownPaths_[nextKnownPath_];
    nextKnownPath_ = (nextKnownPath_ + 1) % knownPaths_.size();
    kept.query = asked;
    kept.meshVersion = meshVersion_;
    kept.found = found;
    kept.corners.assign(corners.begin(), corners.end());
    return found;
}

bool NavMeshWorld::SearchPath(glm::vec3 from, glm::vec3 to, float maxOffMesh, std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!query_ || !(maxOffMesh > 0)) return false;
    unsigned int startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!Nearest(from, glm::vec3(maxOffMesh), startRef, start) || glm::length(start - from) > maxOffMesh) return false;
    if (!Nearest(to, glm::vec3(maxOffMesh), endRef, end) || glm::length(end - to) > maxOffMesh) return false;
    constexpr int kMaxPolys = 1024;
    // Room for the longest path, made once: Detour fills what it returns.
    pathPolys_.resize(kMaxPolys);
    pathPoints_.resize(static_cast<std::size_t>(kMaxPolys) * 3);
    int count = 0;
    if (dtStatusFailed(
            query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), pathPolys_.data(), &count, kMaxPolys)) ||
        count == 0) {
        return false;
    }
    // A path that cannot reach the end polygon stops at the nearest one it can: not a way there.
    const bool reaches = pathPolys_[static_cast<std::size_t>(count - 1)] == endRef;
    int pointCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, pathPolys_.data(), count, pathPoints_.data(), nullptr, nullptr,
                                                &pointCount, kMaxPolys))) {
        return false;
    }
    for (int i = 0; i < pointCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 3;
        corners.emplace_back(pathPoints_[at], pathPoints_[at + 1], pathPoints_[at + 2]);
    }
    return reaches;
}

glm::vec3 NavMeshWorld::MoveAlongSurface(glm::vec3 from, glm::vec3 to) const {
    unsigned int ref = 0;
    glm::vec3 start;
    const glm::vec3 extents(built_.agentRadius * 2, built_.agentHeight, built_.agentRadius * 2);
    // With no mesh under the start there is nothing to hold the move back, so it goes through
    // unchanged. A failed move further down keeps the caller where it was instead.
    if (!Nearest(from, extents, ref, start)) return to;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    float result[3];
    if (dtStatusFailed(query_->moveAlongSurface(ref, &start.x, &to.x, filter_.get(), result, visited, &count, kMaxVisited))) {
        return from;
    }
    float h = 0;
    // moveAlongSurface does not follow the floor's height, so the height is taken from the last
    // polygon visited. If that fails, the result keeps the height Detour gave it.
    if (count > 0 && dtStatusSucceed(query_->getPolyHeight(visited[count - 1], result, &h))) result[1] = h;
    return ToGlm(result);
}

// ---- the crowd ----

bool NavMeshWorld::ResetCrowd(int capacity) {
    // The indices belong to the crowd about to be freed. If the new one cannot be made they stay
    // at -1, which the other methods read as not placed.
    for (auto& e : agents_) e->crowdIndex = -1;
    crowd_.reset(dtAllocCrowd());
    float maxRadius = built_.agentRadius;
    for (const auto& e : agents_) maxRadius = std::max(maxRadius, e->agent->radius);
    if (!crowd_ || !crowd_->init(capacity, std::max(maxRadius, 1.0f), mesh_.get())) {
        crowd_.reset();
        return false;
    }
    crowdCapacity_ = capacity;
    dtObstacleAvoidanceParams params;
    // Starts from Detour's own values, so the fields not set below keep their defaults.
    std::memcpy(&params, crowd_->getObstacleAvoidanceParams(0), sizeof(params));
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};  // divisions, rings, depth
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = presets[i][0];
        params.adaptiveRings = presets[i][1];
        params.adaptiveDepth = presets[i][2];
        crowd_->setObstacleAvoidanceParams(i, &params);
    }
    // Everyone is placed again from their transform, and Place asks again for the paths of those
    // under way.
    for (auto& e : agents_) Place(*e, e->agent->transform().position());
    return true;
}

// Snaps the agent to the mesh near position and adds it to the crowd there. The transform sits
// hoverHeight above the mesh: with a hover of 1, position y = 3 is looked up at y = 2, and floor
// found at 1.9 puts the transform at 2.9.
void NavMeshWorld::Place(AgentEntry& e, glm::vec3 position) {
    if (!crowd_) return;
    NavAgent& a = *e.agent;
    const glm::vec3 offset(0, a.hoverHeight, 0);
    unsigned int ref = 0;
    glm::vec3 on;
    if (!Nearest(position - offset, kPlaceExtents, ref, on)) {
        e.crowdIndex = -1;
        // Recording the position keeps Update from searching again every frame; the next try comes
        // when the agent is moved or the crowd is reset.
        e.written = position;
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(a);
    const int index = crowd_->addAgent(&on.x, &params);
    if (index < 0) {
        ResetCrowd(crowdCapacity_ * 2);  // places everyone, this one included
        return;
    }
    e.crowdIndex = index;
    e.requested = false;
    e.hold = on;
    a.transform().SetPosition(on + offset);
    e.written = a.transform().position();
    // A destination given while the agent was off the mesh, or before its crowd was replaced, is
    // taken up here.
    if (e.hasDestination && !e.stopped && !e.arrived) RequestMove(e);
}

void NavMeshWorld::Unplace(AgentEntry& e) {
    if (e.crowdIndex >= 0 && crowd_) crowd_->removeAgent(e.crowdIndex);
    e.crowdIndex = -1;
    e.requested = false;
}

void NavMeshWorld::RequestMove(AgentEntry& e) {
    e.requested = false;
    if (e.crowdIndex < 0 || !e.hasDestination) return;
    unsigned int ref = 0;
    glm::vec3 on;
    if (!Nearest(e.destination, kPlaceExtents, ref, on)) return;
    e.handed = e.destination;
    e.target = on;
    e.requested = crowd_->requestMoveTarget(e.crowdIndex, ref, &on.x);
    e.arrived = false;
}

float NavMeshWorld::CornerDistance(const AgentEntry& e, bool& reachesEnd) const {
    const dtCrowdAgent* ag = crowd_->getAgent(e.crowdIndex);
    glm::vec3 previous = ToGlm(ag->npos);
    // Without corners to follow, the straight line to the target stands in for the path.
    if (ag->ncorners == 0) {
        reachesEnd = true;
        return glm::length(e.target - previous);
    }
    float d = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 corner = ToGlm(&ag->cornerVerts[i * 3]);
        d += glm::length(corner - previous);
        previous = corner;
    }
    // The crowd keeps only the next few corners. The flag on the last one tells whether the sum
    // runs to the target or just part of the way.
    reachesEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return d;
}

// What the crowd does for an agent this frame, on top of following its path. Steering round
// others is the dearest part and only matters with someone near, so it waits until someone
// was near last frame (whose neighbours the crowd has just counted) and is left out for
// agents not under way. The check for a shortcut along the path (a ray cast) runs every few
// frames, each agent on a frame of its own, rather than every frame.
unsigned char NavMeshWorld::UpdateFlags(const AgentEntry& e, const dtCrowdAgent& ag) const {
    unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (!e.requested || e.stopped) return flags;
    if (ag.nneis > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The index staggers the agents: in frame 6 the check falls to indices 2, 6, 10 and so on, in
    // frame 7 to 1, 5, 9.
    if ((frame_ + static_cast<unsigned>(e.crowdIndex)) % kShortcutInterval == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
    return flags;
}

void NavMeshWorld::ApplyParameters(AgentEntry& e) {
    const NavAgent& a = *e.agent;
    dtCrowdAgentParams params = ParamsOf(a);
    const dtCrowdAgent* ag = crowd_->getAgent(e.crowdIndex);
    params.updateFlags = UpdateFlags(e, *ag);
    if (e.requested && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Brake so as to come to rest at the stopping distance rather than past it.
        bool reachesEnd = false;
        const float remaining = CornerDistance(e, reachesEnd);
        if (reachesEnd) {
            // From v² = 2·a·d: with an acceleration of 8 and 1 left to go, the speed is capped at
            // 4. The floor of 0.2 keeps the cap from sinking towards 0 before the agent is near
            // enough for Update to count it as arrived.
            const float left = std::max(0.0f, remaining - std::max(a.stoppingDistance, 0.0f));
            params.maxSpeed = std::min(params.maxSpeed, std::max(0.2f, std::sqrt(2 * params.maxAcceleration * left)));
        }
    }
    // A stopped agent holds its place: it is still in the way of the others, but has no
    // path to shorten and no way to steer, so it is spared that work every frame.
    if (e.stopped) params.updateFlags = 0;
    const dtCrowdAgentParams& now = ag->params;
    // Parameters go to the crowd only when something differs. The two ranges are not compared
    // because they follow from the radius, and the remaining fields are constants.
    if (now.maxSpeed != params.maxSpeed || now.maxAcceleration != params.maxAcceleration || now.radius != params.radius ||
        now.height != params.height || now.updateFlags != params.updateFlags) {
        crowd_->updateAgentParameters(e.crowdIndex, &params);
    }
}

// One frame in three steps: agents moved from outside are placed again and parameters refreshed,
// the crowd moves everyone, and the results are corrected and written to the transforms. A zero,
// negative or NaN dt does nothing.
void NavMeshWorld::Update(float dt) {
    if (!crowd_ || !(dt > 0)) return;
    ++frame_;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentEntry& e = *agents_[i];
        const glm::vec3 position = e.agent->transform().position();
        // Moved by something else (a spawn point, a teleport): the agent goes with it.
        if (glm::length(position - e.written) > kTeleportDistance) {
            Unplace(e);
            Place(e, position);
            if (e.stopped && e.crowdIndex >= 0) e.hold = ToGlm(crowd_->getAgent(e.crowdIndex)->npos);
        }
        if (e.crowdIndex >= 0) ApplyParameters(e);
    }
    crowd_->update(dt, nullptr);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentEntry& e = *agents_[i];
        if (e.crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(e.crowdIndex);
        if (e.stopped) {
            // The crowd may have pushed a stopped agent aside during its update, so it is put back
            // where it was halted.
            std::memcpy(ag->npos, &e.hold.x, sizeof(ag->npos));
            ZeroVelocity(*ag);
        } else if (e.requested && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            bool reachesEnd = false;
            const float remaining = CornerDistance(e, reachesEnd);
            // Arrival counts only when the corners run to the end; a short distance to a corner
            // halfway is not arrival. Without a stopping distance, kArriveDistance decides.
            if (reachesEnd && remaining <= std::max(e.agent->stoppingDistance, kArriveDistance)) {
                crowd_->resetMoveTarget(e.crowdIndex);
                ZeroVelocity(*ag);
                e.requested = false;
                e.arrived = true;
            }
        }
        WriteBack(e, dt);
    }
}

void NavMeshWorld::WriteBack(AgentEntry& e, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(e.crowdIndex);
    NavAgent& a = *e.agent;
    Transform& t = a.transform();
    t.SetPosition(ToGlm(ag->npos) + glm::vec3(0, a.hoverHeight, 0));
    // Read back from the transform, so that Update compares like with like next frame and does not
    // take the agent's own move for a teleport.
    e.written = t.position();
    if (!a.turnAlongPath) return;
    const glm::vec3 flat(ag->vel[0], 0, ag->vel[2]);
    // Below a speed of 0.1 (0.01 squared) the direction is mostly noise, and at 0 there is none,
    // so the agent keeps its facing.
    if (glm::dot(flat, flat) < 0.01f) return;
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), a.angularSpeed * dt));
}

// ---- agents ----

void NavMeshWorld::Add(NavAgent& agent) {
    if (agent.entry_) return;
    // Entries are allocated one by one because the agent keeps a pointer to its own, which must
    // hold when agents_ grows.
    auto owned = std::make_unique<AgentEntry>();
    AgentEntry& e = *owned;
    e.agent = &agent;
    e.ref = Ref<NavAgent>(agent);
    e.written = agent.transform().position();
    agent.entry_ = &e;
    agents_.push_back(std::move(owned));
    // The first agent on a mesh whose crowd is missing makes a new crowd, which places it too.
    // Otherwise it is placed directly, and Place does nothing while there is no crowd.
    if (!crowd_ && mesh_) {
        ResetCrowd(std::max(64, static_cast<int>(agents_.size()) * 2));
    } else {
        Place(e, agent.transform().position());
    }
}

void NavMeshWorld::Remove(NavAgent& agent) {
    AgentEntry* e = agent.entry_;
    if (!e) return;
    // Leaves the crowd before the entry, and the index in it, is destroyed.
    Unplace(*e);
    agent.entry_ = nullptr;
    std::erase_if(agents_, [e](const auto& owned) { return owned.get() == e; });
}

bool NavMeshWorld::SetDestination(AgentEntry& e, glm::vec3 target) {
    // Against what the crowd was last given, not the last ask: a target creeping a few
    // centimetres a frame (a walking player) must still move the request.
    const bool same = e.hasDestination && glm::length(target - e.handed) < kSameDestination;
    e.destination = target;
    e.hasDestination = true;
    if (e.crowdIndex < 0) return false;
    if (same && (e.requested || e.arrived)) return true;
    e.arrived = false;
    if (e.stopped) {
        unsigned int ref = 0;
        glm::vec3 on;
        if (!Nearest(target, kPlaceExtents, ref, on)) return false;
        e.target = on;
        return true;
    }
    RequestMove(e);
    return e.requested;
}

void NavMeshWorld::SetStopped(AgentEntry& e, bool stopped) {
    if (stopped == e.stopped) return;
    e.stopped = stopped;
    if (e.crowdIndex < 0) return;
    if (stopped) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(e.crowdIndex);
        e.hold = ToGlm(ag->npos);
        ZeroVelocity(*ag);
        // Gives up the path but keeps the destination, from which the branch below asks for a new
        // path on resuming.
        crowd_->resetMoveTarget(e.crowdIndex);
        e.requested = false;
    } else if (e.hasDestination && !e.arrived) {
        RequestMove(e);
    }
}

// Distance along the path when there is one, otherwise the straight line to the target, as for an
// agent that is stopped or still waiting for its path. Without a destination or a place in the
// crowd it is 0.
float NavMeshWorld::RemainingDistance(const AgentEntry& e) const {
    if (!e.hasDestination || e.crowdIndex < 0) return 0;
    const dtCrowdAgent* ag = crowd_->getAgent(e.crowdIndex);
    const glm::vec3 position = ToGlm(ag->npos);
    if (!e.requested || Pending(ag->targetState) || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return glm::length(e.target - position);
    }
    bool reachesEnd = false;
    const float near = CornerDistance(e, reachesEnd);
    if (reachesEnd) return near;
    // The path runs on past the corners the crowd keeps: measure all of it.
    constexpr int kMaxStraight = 256;
    float straight[kMaxStraight * 3];
    int count = 0;
    const dtPathCorridor& corridor = ag->corridor;
    if (dtStatusFailed(query_->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                                straight, nullptr, nullptr, &count, kMaxStraight))) {
        return near;
    }
    float d = 0;
    glm::vec3 previous = position;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = ToGlm(&straight[i * 3]);
        d += glm::length(p - previous);
        previous = p;
    }
    return d;
}

bool NavMeshWorld::HasPath(const AgentEntry& e) const {
    // A stopped agent has no request in the crowd but will go on to its destination when released,
    // so it still counts as having a path.
    return e.hasDestination && !e.arrived && e.crowdIndex >= 0 && (e.requested || e.stopped);
}

bool NavMeshWorld::PathPending(const AgentEntry& e) const {
    return e.requested && e.crowdIndex >= 0 && Pending(crowd_->getAgent(e.crowdIndex)->targetState);
}

glm::vec3 NavMeshWorld::Velocity(const AgentEntry& e) const {
    if (e.crowdIndex < 0) return glm::vec3(0);
    return ToGlm(crowd_->getAgent(e.crowdIndex)->vel);
}

// Takes the agent out of the crowd and places it anew, keeping its destination. Returns whether it
// now stands on the mesh; without a crowd the transform is simply set.
bool NavMeshWorld::Warp(AgentEntry& e, glm::vec3 position) {
    Unplace(e);
    if (!crowd_) {
        e.agent->transform().SetPosition(position);
        e.written = e.agent->transform().position();
        return false;
    }
    Place(e, position);
    if (e.crowdIndex >= 0) e.hold = ToGlm(crowd_->getAgent(e.crowdIndex)->npos);
    return e.crowdIndex >= 0;
}

void NavMeshWorld::ResetPath(AgentEntry& e) {
    // With the destination forgotten, neither a new placement nor resuming from a stop asks for
    // the old path again.
    e.hasDestination = false;
    e.requested = false;
    e.arrived = false;
    if (e.crowdIndex >= 0) crowd_->resetMoveTarget(e.crowdIndex);
}

bool NavMeshWorld::OnMesh(const AgentEntry& e) const {
    // An agent can hold a place in the crowd and still be off the mesh: the crowd marks it invalid
    // when its polygon has gone and no other is near.
    return e.crowdIndex >= 0 && crowd_->getAgent(e.crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace engine
