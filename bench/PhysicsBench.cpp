#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::SceneObject;

// A 100 m arena with 200 static boxes, as a level's cover and walls.
struct Arena {
    engine::Engine engine;
    engine::Physics& physics = engine.System<engine::Physics>();

    Arena() {
        Box({0, -0.5f, 0}, {100, 1, 100});
        for (int i = 0; i < 200; ++i) {
            Box({engine.random().Range(-45.0f, 45.0f), 1.5f, engine.random().Range(-45.0f, 45.0f)},
                {engine.random().Range(0.5f, 4.0f), 3, engine.random().Range(0.5f, 4.0f)});
        }
    }
    void Box(glm::vec3 at, glm::vec3 size) {
        SceneObject& o = engine.CreateObject("Box");
        o.transform().SetPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        o.Add<engine::BoxCollider>().size = size;
    }
    glm::vec3 RandomPoint(float y) { return {engine.random().Range(-48.0f, 48.0f), y, engine.random().Range(-48.0f, 48.0f)}; }
};

// Bullets (projectiles) at 20 to 200 m/s across the arena; each iteration is one fixed
// step. Between steps (untimed) every bullet that has struck something or left the arena is
// fired again from a clear spot, so that all of them are always in flight, as a
// firefight's are.
void BM_PhysicsStep(benchmark::State& state) {
    Arena arena;
    std::vector<engine::PhysicsBody*> bullets;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = arena.engine.CreateObject("Bullet");
        o.transform().SetPosition({0, 50 + static_cast<float>(i), 0});
        engine::Engine::ConstructionScope scope(arena.engine);
        o.Add<engine::SphereCollider>().radius = 0.05f;
        auto& rb = o.Add<engine::PhysicsBody>();
        rb.gravity = false;
        rb.projectile = true;
        bullets.push_back(&rb);
    }
    auto fire = [&](engine::PhysicsBody& rb) {
        glm::vec3 at;
        do {
            at = arena.RandomPoint(arena.engine.random().Range(0.5f, 2.5f));
        } while (!arena.physics.OverlapSphere(at, 0.1f, false).empty());
        rb.transform().SetPosition(at);
        const float angle = arena.engine.random().Range(0.0f, 6.2831853f);
        rb.SetVelocity(glm::vec3(std::cos(angle), 0, std::sin(angle)) * arena.engine.random().Range(20.0f, 200.0f));
    };
    auto refire = [&] {
        for (engine::PhysicsBody* rb : bullets) {
            const glm::vec3 p = rb->transform().position();
            if (glm::length(rb->velocity()) < 15 || std::abs(p.x) > 50 || std::abs(p.z) > 50) fire(*rb);
        }
    };
    for (engine::PhysicsBody* rb : bullets) fire(*rb);
    // The first steps settle the scenery into the broadphase and grow the scratch space
    // once; the allocations counted are those of the steps after.
    for (int i = 0; i < 100; ++i) {
        arena.physics.OnPhysicsStep(engine::Time::kPhysicsStep);
        refire();
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::HeapAllocations();
        arena.physics.OnPhysicsStep(engine::Time::kPhysicsStep);
        allocations += bench::HeapAllocations() - before;
        state.PauseTiming();
        refire();
        state.ResumeTiming();
    }
    state.counters["allocations/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Unit(benchmark::kMillisecond);

// A populated level: the arena plus 2,000 small props.
struct PropArena : Arena {
    PropArena() {
        for (int i = 0; i < 2000; ++i) {
            SceneObject& o = engine.CreateObject("Prop");
            o.transform().SetPosition(RandomPoint(engine.random().Range(0.3f, 2.0f)));
            engine::Engine::ConstructionScope scope(engine);
            o.Add<engine::SphereCollider>().radius = 0.3f;
        }
        physics.OnPhysicsStep(engine::Time::kPhysicsStep);
    }
};

// A blast's reach: everything within 5 m of a random point.
void BM_OverlapSphere(benchmark::State& state) {
    PropArena arena;
    std::size_t found = 0;
    for (auto _ : state) {
        found += arena.physics.OverlapSphere(arena.RandomPoint(1.0f), 5.0f).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["colliders/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

// A gun's or camera's ray: 100 m in a random level direction.
void BM_Raycast(benchmark::State& state) {
    PropArena arena;
    int hits = 0;
    engine::RayHit hit;
    for (auto _ : state) {
        const float angle = arena.engine.random().Range(0.0f, 6.2831853f);
        hits += arena.physics.Raycast(arena.RandomPoint(1.2f), {std::cos(angle), -0.01f, std::sin(angle)}, 100, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
