/*
 * Draws Detour's navigation data as coloured segments appended to the caller's list, without
 * clearing what is there. The mesh half goes from tiles to polygons to edges; the path half goes
 * through the world's agent entries and reads each one's steering corners from the crowd. Both
 * leave the list alone when their Detour object is null.
 */
#include "engine/debug/NavMeshOutlines.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

namespace {

glm::vec3 Lifted(const float* v) { return {v[0], v[1] + NavMeshOutlines::kLift, v[2]}; }

void AddTile(const dtMeshTile& tile, DebugLines& out) {
    for (int p = 0; p < tile.header->polyCount; ++p) {
        const dtPoly& poly = tile.polys[p];
        // Off-mesh connections are links between two points, not surface, so they have no outline.
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (int j = 0; j < poly.vertCount; ++j) {
            const float* a = &tile.verts[poly.verts[j] * 3];
            // The modulo closes the loop: in a polygon of 4 vertices, j = 3 joins vertex 3 back to
            // vertex 0.
            const float* b = &tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3];
            out.push_back({Lifted(a), Lifted(b), NavMeshOutlines::kMeshColor});
        }
    }
}

}  // namespace

void NavMeshOutlines::AddMesh(NavMesh& navMesh, DebugLines& out) {
    const dtNavMesh* mesh = navMesh.world().detourMesh();
    if (!mesh) return;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // The loop covers every tile slot, and a slot without a header holds no tile.
        if (tile && tile->header) AddTile(*tile, out);
    }
}

void NavMeshOutlines::AddAgentPaths(NavMesh& navMesh, DebugLines& out) {
    const NavMeshWorld& world = navMesh.world();
    const dtCrowd* crowd = world.detourCrowd();
    if (!crowd) return;
    for (const auto& entry : world.agents()) {
        if (entry->crowdIndex < 0 || !entry->hasDestination || entry->arrived) continue;
        // Detour's getAgent only reads, though it is not declared const.
        const dtCrowdAgent* agent = const_cast<dtCrowd*>(crowd)->getAgent(entry->crowdIndex);
        if (!agent || !agent->active) continue;
        glm::vec3 from = Lifted(agent->npos);
        for (int c = 0; c < agent->ncorners; ++c) {
            const glm::vec3 corner = Lifted(&agent->cornerVerts[c * 3]);
            out.push_back({from, corner, kPathColor});
            from = corner;
        }
        // The corners may end before the target, so a last segment bridges what is left; with no
        // corners it runs straight from the agent.
        const glm::vec3 end{entry->target.x, entry->target.y + kLift, entry->target.z};
        if (glm::distance(from, end) > 1e-3f) out.push_back({from, end, kPathColor});
    }
}

}  // namespace engine
