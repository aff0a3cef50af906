#include "engine/navigation/NavMeshTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

namespace {

struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

constexpr unsigned short kWalkFlag = 1;

// Recast's context with its error messages kept, so a failed tile can say why; no timers.
class RecastContext : public rcContext {
public:
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doResetLog() override { lastError.clear(); }
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<std::size_t>(std::max(length, 0)));
    }
};

// The cells along one axis that an extent (lo, hi) covers, with cell edges worked out as
// Recast works them out when it cuts a triangle into cells, so a box covers exactly the
// cells its top face would. Empty (last < first) when it covers none.
struct CellRange {
    int first = 0;
    int last = -1;
};

CellRange CoveredCells(float lo, float hi, float start, float cellSize, int count) {
    const float inverse = 1.0f / cellSize;
    const int from = static_cast<int>((lo - start) * inverse);
    const int to = static_cast<int>((hi - start) * inverse);
    CellRange range;
    if (!(hi > lo) || to < 0 || from >= count) return range;
    const int first = std::clamp(from, -1, count - 1);
    const int last = std::clamp(to, 0, count - 1);
    float lower = 0;
    for (int i = first; i <= last; ++i) {
        const float upper = start + static_cast<float>(i) * cellSize + cellSize;
        const bool covered = lo < upper && (i == first || hi > lower);
        lower = upper;
        if (!covered || i < 0) continue;
        if (range.last < range.first) range.first = i;
        range.last = i;
    }
    return range;
}

}  // namespace

struct NavMeshTileBuilder::Work {
    RecastContext context;
    rcConfig config;
    std::unique_ptr<rcHeightfield, FreeHeightfield> heightfield;
    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact;
    std::unique_ptr<rcContourSet, FreeContours> contours;
    std::unique_ptr<rcPolyMesh, FreePolyMesh> mesh;
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail;
};

NavMeshTileBuilder::NavMeshTileBuilder(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, glm::vec3 origin,
                                       float minY, float maxY)
    : geometry_(geometry), settings_(settings), origin_(origin), minY_(minY), maxY_(maxY), work_(std::make_unique<Work>()) {}

NavMeshTileBuilder::~NavMeshTileBuilder() = default;

float NavMeshTileBuilder::tileWorldSize() const { return static_cast<float>(settings_.tileCells) * settings_.cellSize; }

NavMeshTileBuilder::Result NavMeshTileBuilder::Build(int tileX, int tileZ) {
    work_->context.resetLog();
    Configure(tileX, tileZ);
    if (!SelectGeometry()) return {};
    if (!Rasterise()) return Failed("rasterising");
    if (!Partition()) return Failed("partitioning");
    if (work_->compact->maxRegions == 0) return {};
    if (!Polygonise()) return Failed("building polygons");
    if (work_->mesh->npolys == 0) return {};
    return Create(tileX, tileZ);
}

NavMeshTileBuilder::Result NavMeshTileBuilder::Failed(const char* step) {
    Result result;
    result.outcome = Outcome::Failed;
    result.failure = step;
    if (!work_->context.lastError.empty()) result.failure += ": " + work_->context.lastError;
    return result;
}

// ---- the steps ----

void NavMeshTileBuilder::Configure(int tileX, int tileZ) {
    const NavMeshBuildSettings& s = settings_;
    rcConfig& cfg = work_->config;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    // Under a cell, so a wall's edge keeps its place (an agent stays a full radius off it)
    // instead of being cut across toward the next corner.
    cfg.maxSimplificationError = 0.9f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    const float tile = tileWorldSize();
    cfg.bmin[0] = origin_.x + static_cast<float>(tileX) * tile;
    cfg.bmin[1] = minY_;
    cfg.bmin[2] = origin_.z + static_cast<float>(tileZ) * tile;
    cfg.bmax[0] = cfg.bmin[0] + tile;
    cfg.bmax[1] = maxY_;
    cfg.bmax[2] = cfg.bmin[2] + tile;
    // Tiles overlap by the border so their edges line up with the neighbours'.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;
}

bool NavMeshTileBuilder::SelectGeometry() {
    const rcConfig& cfg = work_->config;
    geometry_.Select({cfg.bmin[0], cfg.bmin[2]}, {cfg.bmax[0], cfg.bmax[2]}, triangles_, boxes_);
    return !triangles_.empty() || !boxes_.empty();
}

// Voxelises the tile's boxes and triangles and drops what an agent cannot stand on.
bool NavMeshTileBuilder::Rasterise() {
    Work& w = *work_;
    const rcConfig& cfg = w.config;
    // A fresh field per tile: keeping one from tile to tile measured no faster (the allocator
    // hands the same memory back), and Recast has no call to empty one.
    w.heightfield.reset(rcAllocHeightfield());
    if (!w.heightfield ||
        !rcCreateHeightfield(&w.context, *w.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return false;
    }
    rcHeightfield& solid = *w.heightfield;
    if (!FillBoxes()) return false;
    if (!triangles_.empty()) {
        const int triangles = static_cast<int>(triangles_.size() / 3);
        const int vertexCount = static_cast<int>(geometry_.vertices.size() / 3);
        areas_.assign(static_cast<std::size_t>(triangles), 0);
        rcMarkWalkableTriangles(&w.context, cfg.walkableSlopeAngle, geometry_.vertices.data(), vertexCount, triangles_.data(),
                                triangles, areas_.data());
        if (!rcRasterizeTriangles(&w.context, geometry_.vertices.data(), vertexCount, triangles_.data(), areas_.data(), triangles,
                                  solid, cfg.walkableClimb)) {
            return false;
        }
    }
    rcFilterLowHangingWalkableObstacles(&w.context, cfg.walkableClimb, solid);
    rcFilterLedgeSpans(&w.context, cfg.walkableHeight, cfg.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&w.context, cfg.walkableHeight, solid);
    return true;
}

// Each box becomes one solid span per column it covers, from its bottom to its top, with a
// walkable top. Heights are snapped as Recast snaps a face, so the floor on a box is where
// its top face would put it; unlike faces, nothing is left hollow inside a tall box for an
// agent to be found in.
bool NavMeshTileBuilder::FillBoxes() {
    Work& w = *work_;
    const rcConfig& cfg = w.config;
    rcHeightfield& hf = *w.heightfield;
    const float inverseHeight = 1.0f / hf.ch;
    const float range = hf.bmax[1] - hf.bmin[1];
    const bool flatIsWalkable = 1.0f > std::cos(cfg.walkableSlopeAngle / 180.0f * RC_PI);
    for (const int index : boxes_) {
        const NavMeshGeometry::Box& box = geometry_.boxes[static_cast<std::size_t>(index)];
        const float bottom = std::max(box.min.y - hf.bmin[1], 0.0f);
        const float top = box.max.y - hf.bmin[1];
        if (top < 0 || bottom > range) continue;
        const CellRange xs = CoveredCells(box.min.x, box.max.x, hf.bmin[0], hf.cs, hf.width);
        const CellRange zs = CoveredCells(box.min.z, box.max.z, hf.bmin[2], hf.cs, hf.height);
        if (xs.last < xs.first || zs.last < zs.first) continue;
        const int low = std::clamp(static_cast<int>(std::floor(bottom * inverseHeight)), 0, RC_SPAN_MAX_HEIGHT);
        // A top above the field is cut off there, and what is left of the box has no floor.
        const bool cut = top > range;
        const int high =
            cut ? static_cast<int>(std::ceil(range * inverseHeight)) : static_cast<int>(std::floor(top * inverseHeight)) + 1;
        const auto smin = static_cast<unsigned short>(low);
        const auto smax = static_cast<unsigned short>(std::clamp(high, low + 1, RC_SPAN_MAX_HEIGHT));
        const unsigned char area = flatIsWalkable && !cut ? RC_WALKABLE_AREA : RC_NULL_AREA;
        for (int z = zs.first; z <= zs.last; ++z) {
            for (int x = xs.first; x <= xs.last; ++x) {
                if (!rcAddSpan(&w.context, hf, x, z, smin, smax, area, cfg.walkableClimb)) return false;
            }
        }
    }
    return true;
}

// Compacts the walkable voxels, keeps the agent's radius off the edges and cuts the floor
// into regions.
bool NavMeshTileBuilder::Partition() {
    Work& w = *work_;
    const rcConfig& cfg = w.config;
    w.compact.reset(rcAllocCompactHeightfield());
    if (!w.compact || !rcBuildCompactHeightfield(&w.context, cfg.walkableHeight, cfg.walkableClimb, *w.heightfield, *w.compact)) {
        return false;
    }
    w.heightfield.reset();  // the compact field holds all that is needed from here on
    if (!rcErodeWalkableArea(&w.context, cfg.walkableRadius, *w.compact)) return false;
    // Monotone regions: a third of the cost of watershed regions (which need a distance field
    // too) and cheaper to cut into polygons than layers; with tiles this size the paths across
    // a level come out as short as with either.
    return rcBuildRegionsMonotone(&w.context, *w.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
}

// Traces the regions' outlines into convex polygons with a height detail mesh.
bool NavMeshTileBuilder::Polygonise() {
    Work& w = *work_;
    const rcConfig& cfg = w.config;
    w.contours.reset(rcAllocContourSet());
    if (!w.contours || !rcBuildContours(&w.context, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours)) {
        return false;
    }
    w.mesh.reset(rcAllocPolyMesh());
    if (!w.mesh) return false;
    if (w.contours->nconts == 0) return true;  // nothing walkable: an empty mesh
    if (!rcBuildPolyMesh(&w.context, *w.contours, cfg.maxVertsPerPoly, *w.mesh)) return false;
    w.detail.reset(rcAllocPolyMeshDetail());
    return w.detail &&
           rcBuildPolyMeshDetail(&w.context, *w.mesh, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.detail);
}

// Packs the polygons as Detour tile data.
NavMeshTileBuilder::Result NavMeshTileBuilder::Create(int tileX, int tileZ) {
    Work& w = *work_;
    const rcConfig& cfg = w.config;
    rcPolyMesh& mesh = *w.mesh;
    const rcPolyMeshDetail& detail = *w.detail;
    if (mesh.nverts >= 0xffff) {
        w.context.lastError = "more vertices than a tile can hold (" + std::to_string(mesh.nverts) + ")";
        return Failed("packing the tile");
    }
    for (int i = 0; i < mesh.npolys; ++i) {
        mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileZ;
    params.tileLayer = 0;
    std::memcpy(params.bmin, mesh.bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, mesh.bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Failed("packing the tile");
    Result result;
    result.outcome = Outcome::Built;
    result.data = NavMeshTileData::Adopt(data, size);
    return result;
}

}  // namespace engine
