#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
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
void CountPathPolygons(engine::NavMesh& navigation, benchmark::State& state) {
    const dtNavMesh& mesh = *navigation.world().detourMesh();
    int polygons = 0, tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        ++tiles;
        polygons += tile->header->polyCount;
    }
    // Detour reads its agents through a non-const call only.
    dtCrowd& crowd = const_cast<dtCrowd&>(*navigation.world().detourCrowd());
    double path = 0, neighbours = 0;
    int moving = 0, active = 0;
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        const dtCrowdAgent* agent = crowd.getAgent(i);
        if (!agent->active) continue;
        ++active;
        if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        path += agent->corridor.getPathCount();
        neighbours += agent->nneis;
        ++moving;
    }
    state.counters["moving"] = active ? static_cast<double>(moving) / active : 0;
    state.counters["neighbours"] = moving ? neighbours / moving : 0;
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
    CountPathPolygons(level.navigation, state);
}
BENCHMARK(BM_CrowdUpdate)->Arg(500)->Unit(benchmark::kMillisecond);

// Blocks of 50 m x 50 m side by side, each laid out alike: 50 obstacles and 125 agents (the
// density of 500 on the level above), every agent walking to points within 15 m of where
// it stands, as chasers do.
struct Blocks {
    static constexpr float kSide = 50;
    static constexpr int kAgents = 125;
    engine::Engine engine;
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();
    std::vector<engine::NavAgent*> agents;
    glm::vec2 extent;

    explicit Blocks(int count) {
        int across = static_cast<int>(std::sqrt(static_cast<float>(count)));
        while (count % across != 0) --across;
        const int rows = count / across;
        extent = {across * kSide, rows * kSide};
        Box({0, -0.5f, 0}, {extent.x, 1, extent.y});
        for (int bx = 0; bx < across; ++bx) {
            for (int bz = 0; bz < rows; ++bz) {
                const glm::vec3 corner(bx * kSide - extent.x / 2, 0, bz * kSide - extent.y / 2);
                std::mt19937 layout(7);  // every block alike
                auto at = [&](float margin) {
                    std::uniform_real_distribution<float> d(margin, kSide - margin);
                    return corner + glm::vec3(d(layout), 0, d(layout));
                };
                std::uniform_real_distribution<float> size(1.0f, 4.0f);
                for (int i = 0; i < 50; ++i) Box(at(5) + glm::vec3(0, 1, 0), {size(layout), 2, size(layout)});
                for (int i = 0; i < kAgents; ++i) {
                    SceneObject& o = engine.CreateObject("Agent");
                    o.transform().SetPosition(at(2));
                    agents.push_back(&o.Add<engine::NavAgent>());
                }
            }
        }
    }
    void Box(glm::vec3 at, glm::vec3 size) {
        SceneObject& o = engine.CreateObject("Obstacle");
        o.transform().SetPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        o.Add<engine::BoxCollider>().size = size;
    }
    void Retarget() {
        for (engine::NavAgent* a : agents) {
            if (a->hasPath()) continue;
            const glm::vec3 p = a->transform().position();
            const auto along = [&](float v, float half) {
                return std::clamp(v + engine.random().Range(-15.0f, 15.0f), 2 - half, half - 2);
            };
            a->SetDestination({along(p.x, extent.x / 2), 0, along(p.z, extent.y / 2)});
        }
    }
};

// The crowd of BM_CrowdUpdate at a fixed density: N agents on N / 125 blocks. The cost per
// agent should not depend on how many there are.
void BM_CrowdUpdateDensity(benchmark::State& state) {
    Blocks level(static_cast<int>(state.range(0)) / Blocks::kAgents);
    level.navigation.Build();
    level.Retarget();
    // Past the first paths' queue: everyone under way.
    for (int i = 1; i <= 120; ++i) {
        level.navigation.world().Update(1.0f / 60);
        if (i % 60 == 0) level.Retarget();
    }
    int frames = 0;
    for (auto _ : state) {
        level.navigation.world().Update(1.0f / 60);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            level.Retarget();
            state.ResumeTiming();
        }
    }
    // The time of one agent's frame.
    state.counters["per agent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CountPathPolygons(level.navigation, state);
}
BENCHMARK(BM_CrowdUpdateDensity)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
