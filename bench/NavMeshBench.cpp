#include <benchmark/benchmark.h>

#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "support/TempFolder.h"

namespace {

using engine::SceneObject;

// A 100 m x 100 m level with 200 obstacles.
struct Level {
    engine::Engine engine;
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();

    Level() {
        Box({0, -0.5f, 0}, {100, 1, 100});
        for (int i = 0; i < 200; ++i) {
            Box({engine.random().Range(-45.0f, 45.0f), 1, engine.random().Range(-45.0f, 45.0f)},
                {engine.random().Range(1.0f, 4.0f), 2, engine.random().Range(1.0f, 4.0f)});
        }
    }
    void Box(glm::vec3 at, glm::vec3 size) {
        SceneObject& o = engine.CreateObject("Obstacle");
        o.transform().SetPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        o.Add<engine::BoxCollider>().size = size;
    }
    glm::vec3 RandomPoint() { return {engine.random().Range(-48.0f, 48.0f), 0, engine.random().Range(-48.0f, 48.0f)}; }
};

void BM_NavMeshBuild(benchmark::State& state) {
    Level level;
    bool built = true;
    for (auto _ : state) built = level.navigation.Build() && built;
    if (!built) state.SkipWithError("the level gave no mesh");
}
// The tiles are built on several threads: wall time is what a scene load waits.
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A level loaded again: the mesh is read from the cache folder instead of being built.
void BM_NavMeshCachedLoad(benchmark::State& state) {
    Level level;
    testing_support::TempFolder cache;
    level.navigation.SetCacheFolder(cache.path());
    bool loaded = level.navigation.Build();
    for (auto _ : state) loaded = level.navigation.Build() && level.navigation.world().meshFromCache() && loaded;
    if (!loaded) state.SkipWithError("the mesh was not read from the cache");
}
BENCHMARK(BM_NavMeshCachedLoad)->Unit(benchmark::kMillisecond);

// The mesh's size and how many polygons an agent's path crosses: the corner search every
// agent makes every frame walks its whole path when few corners lie along it.
void CountPathPolygons(Level& level, benchmark::State& state) {
    const dtNavMesh& mesh = *level.navigation.world().detourMesh();
    int polygons = 0, tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        ++tiles;
        polygons += tile->header->polyCount;
    }
    // Detour reads its agents through a non-const call only.
    dtCrowd& crowd = const_cast<dtCrowd&>(*level.navigation.world().detourCrowd());
    double path = 0;
    int moving = 0;
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        const dtCrowdAgent* agent = crowd.getAgent(i);
        if (!agent->active || agent->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        path += agent->corridor.getPathCount();
        ++moving;
    }
    state.counters["polygons"] = polygons;
    state.counters["tiles"] = tiles;
    state.counters["path polygons"] = moving ? path / moving : 0;
}

// Agents crossing the level to random points; each iteration is one frame of the crowd.
void BM_CrowdUpdate(benchmark::State& state) {
    Level level;
    level.navigation.Build();
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = level.engine.CreateObject("Agent");
        o.transform().SetPosition(level.RandomPoint());
        agents.push_back(&o.Add<engine::NavAgent>());
    }
    auto retarget = [&] {
        for (engine::NavAgent* a : agents) {
            if (!a->hasPath()) a->SetDestination(level.RandomPoint());
        }
    };
    retarget();
    int frames = 0;
    for (auto _ : state) {
        level.navigation.world().Update(1.0f / 60);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            retarget();
            state.ResumeTiming();
        }
    }
    CountPathPolygons(level, state);
}
BENCHMARK(BM_CrowdUpdate)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
