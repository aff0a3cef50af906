#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/core/ObjectPool.h"
#include "engine/media/MediaContent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentLibrary.h"
#include "game/enemies/DroneAI.h"
#include "game/enemies/EnemyShots.h"
#include "game/props/Facing.h"
#include "game/enemies/RangeDetectorController.h"
#include "game/enemies/WaypointPatrol.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"

namespace {

using engine::SceneObject;

constexpr float kFrame = 0.02f;  // one 50 Hz physics step per frame
constexpr int kWarmUpFrames = 600;
constexpr int kTimedFrames = 600;

// A 120 x 120 m level with 200 static 2 m boxes in +-50 m, the shipped templates and the
// player, a kit character, at the origin. The player takes hits but no damage, so the
// fight goes on for as long as it is measured.
struct Battlefield {
    engine::Engine engine;
    SceneObject* player = nullptr;

    Battlefield() {
        const std::filesystem::path content = std::filesystem::path(SC_SOURCE_DIR) / "content";
        engine::UseMediaContent(engine.media(), content);
        engine::ContentLibrary(content, engine.sharedMedia()).Install(engine);
        Box({0, -0.5f, 0}, {120, 1, 120});
        for (int i = 0; i < 200; ++i) Box({Random(50), 1, Random(50)}, glm::vec3(2));
        player = &engine.CreateObject("Player");
        player->SetTag("Player");
        engine::Engine::ConstructionScope scope(engine);
        auto& capsule = player->Add<engine::CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        capsule.height = 1.8f;
        capsule.radius = 0.35f;
        player->Add<engine::PhysicsBody>().kinematic = true;
        player->Add<kit::CharacterMotor>();
        player->Add<kit::CharacterHealth>().damageEnabled = false;
    }
    float Random(float half) { return engine.random().Range(-half, half); }
    void Box(glm::vec3 at, glm::vec3 size) {
        SceneObject& o = engine.CreateObject("Box");
        o.transform().SetPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        o.Add<engine::BoxCollider>().size = size;
    }
    // A loop of four points within 8 m of a random spot in +-45 m, at `height`.
    SceneObject& Route(float height) {
        const glm::vec3 base(Random(45), height, Random(45));
        SceneObject& route = engine.CreateObject("Route");
        for (int i = 0; i < 4; ++i) {
            engine.CreateObject("Point", &route).transform().SetPosition(base + glm::vec3(Random(8), 0, Random(8)));
        }
        return route;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kFrame);
    }
    std::size_t CountLive(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& root : engine.roots()) n += root->live() && root->name() == name ? 1 : 0;
        return n;
    }
};

// Times `kTimedFrames` frames, one per iteration, after the warm-up has filled the pools;
// reports the heap allocations a frame makes and what is flying.
void TimeFrames(benchmark::State& state, Battlefield& field) {
    field.Frames(kWarmUpFrames);
    const std::uint64_t before = bench::HeapAllocations();
    for (auto _ : state) field.engine.Step(kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations/frame"] = static_cast<double>(bench::HeapAllocations() - before) / frames;
    state.counters["bullets"] = static_cast<double>(field.CountLive("EnemyBullet"));
    state.counters["sparks"] = static_cast<double>(field.CountLive("BulletHitEffect"));  // strikes of the last 0.5 s
    state.counters["rigid bodies"] = field.engine.System<engine::Physics>().world().rigidBodyCount();
}

// A shooter of the stress test, built from the enemies' own steps: it walks its loop at
// 3.5 m/s, swings round to face the player at 360 degrees a second, and fires an enemy
// bullet (impulse 60 along its facing, aimed at the player's chest) every 2 to 4 s.
class StressShooter : public engine::Behaviour {
public:
    static constexpr float kSpeed = 3.5f;
    static constexpr float kTurnRate = 360;
    static constexpr float kImpulse = 60;

    engine::Ref<SceneObject> route;
    engine::Ref<SceneObject> player;

protected:
    void OnBegin() override { nextShot_ = time().gameTime() + random().Range(2.0f, 4.0f); }
    void OnFrame() override {
        engine::Transform& t = transform();
        patrol_.AdvanceWhenClose(route, t.position(), 0.5f);
        glm::vec3 point;
        if (patrol_.Current(route, point)) t.SetPosition(engine::MoveTowards(t.position(), point, kSpeed * time().delta()));
        if (!player) return;
        game::Facing::TurnToward(t, player->transform().position() + glm::vec3(0, 1, 0), kTurnRate, time().delta());
        if (nextShot_ > time().gameTime()) return;
        nextShot_ = time().gameTime() + random().Range(2.0f, 4.0f);
        game::EnemyShots::SpawnBullet(engine(), bullet_, t, kImpulse);
    }

private:
    const engine::TemplateRef bullet_{"EnemyBullet"};
    game::WaypointPatrol patrol_;
    float nextShot_ = 0;
};

// N shooters without colliders 3 m up, each on its own loop, firing real enemy bullets
// (0.05 m, 0.1 kg, swept as projectiles, gone at their first contact or after 10 s).
void BM_StressScene(benchmark::State& state) {
    Battlefield field;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& route = field.Route(3);
        SceneObject& shooter = field.engine.CreateObject("Shooter");
        shooter.transform().SetPosition(route.child(0).transform().position());
        auto& s = shooter.Add<StressShooter>();
        s.route = &route;
        s.player = field.player;
    }
    TimeFrames(state, field);
}
BENCHMARK(BM_StressScene)->Arg(125)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

// N drones from the shipped template on their own loops over a baked navigation mesh. After
// a while of patrolling the alarm goes up and every drone closes in and fires: the frames
// timed are the attack, the costlier of the two.
void BM_DroneLevel(benchmark::State& state) {
    Battlefield field;
    if (!field.engine.System<engine::NavMesh>().Build()) {
        state.SkipWithError("the level gave no navigation mesh");
        return;
    }
    engine::ObjectPool& pool = field.engine.System<engine::ObjectPool>();
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& route = field.Route(0);
        SceneObject* drone = pool.Spawn("Drone", route.child(0).transform().position(), glm::quat(1, 0, 0, 0));
        if (!drone) {
            state.SkipWithError("no Drone template");
            return;
        }
        drone->Get<game::DroneAI>()->Waypoints = &route;
    }
    field.Frames(kWarmUpFrames / 2);
    game::RangeDetectorController::SetPlayerDetected(field.engine, true);
    TimeFrames(state, field);
}
BENCHMARK(BM_DroneLevel)->Arg(50)->Arg(200)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace
