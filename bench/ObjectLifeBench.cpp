#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

// A behaviour with no hooks and a plain component: what a shot or a pickup carries.
class Marker : public engine::Behaviour {};
class Tag : public engine::Component {};

void CountAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocations/spawn+destroy"] =
        static_cast<double>(bench::HeapAllocations() - before) / static_cast<double>(state.iterations());
}

// One object with `components` components made and destroyed at once, as a short-lived
// effect is: the cost of an object's life without its frames.
void BM_SpawnAndDestroyObject(benchmark::State& state) {
    engine::Engine engine;
    const long components = state.range(0);
    const auto make = [&] {
        engine::SceneObject& object = engine.CreateObject("shot");
        for (long i = 0; i < components; ++i) {
            if (i % 2 == 0) {
                object.Add<Marker>();
            } else {
                object.Add<Tag>();
            }
        }
        return &object;
    };
    engine.DestroyAtOnce(*make());  // the engine's own lists have their room from here on
    const std::uint64_t before = bench::HeapAllocations();
    for (auto _ : state) engine.DestroyAtOnce(*make());
    CountAllocations(state, before);
}
BENCHMARK(BM_SpawnAndDestroyObject)->Arg(1)->Arg(4);

// A root with eight children of two components each, built in one construction scope (as
// a template is) and destroyed at the end of a frame.
void BM_SpawnAndDestroyTree(benchmark::State& state) {
    engine::Engine engine;
    const auto make = [&] {
        engine::Engine::ConstructionScope scope(engine);
        engine::SceneObject& root = engine.CreateObject("enemy");
        root.Add<Marker>();
        for (int i = 0; i < 8; ++i) {
            engine::SceneObject& part = engine.CreateObject("part", &root);
            part.Add<Marker>();
            part.Add<Tag>();
        }
        return &root;
    };
    engine.Destroy(*make());
    engine.Step(1.0f / 60);
    const std::uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        engine.Destroy(*make());
        engine.Step(1.0f / 60);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_SpawnAndDestroyTree);

// Reading handles, as the physics world and the frame's lists do for every entry: a
// thousand live objects' handles asked for their targets.
void BM_ReadHandles(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Ref<engine::SceneObject>> handles;
    for (int i = 0; i < 1000; ++i) handles.emplace_back(engine.CreateObject("crate"));
    for (auto _ : state) {
        int live = 0;
        for (const auto& ref : handles) live += ref.get() != nullptr;
        benchmark::DoNotOptimize(live);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(handles.size()));
}
BENCHMARK(BM_ReadHandles);

}  // namespace
