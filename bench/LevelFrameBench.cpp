#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/media/MediaContent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/scene/ContentLibrary.h"
#include "game/enemies/RangeDetectorController.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectivePanelController.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterHealth.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 0.02f;  // one 50 Hz physics step per frame
// A fight's first half minute has its first times: each kind's first death, the pools, heaps
// and queues growing to what the fight needs. The frames timed come after.
constexpr int kWarmUpFrames = 1500;
constexpr int kTimedFrames = 1000;

// A gameplay level laid out the way the chapters lay theirs out, as a scene file read by the
// real loader: a 120 m ground with 150 walls and crates, a route with four checkpoints, and
// behind each checkpoint a group of every kind of enemy the late levels mix (drones with
// their detectors, big robots, bombers and mines, dissolving soldiers, a turret core with its
// turrets and turrets of their own, cover movers), the hazards (laser grids, gas, barriers)
// and the ambient props. Everything stands within 40 m of the player's start.
class FixtureLevel {
public:
    std::string Scene() {
        Object(R"({"id": "level", "template": "EnemyTestLevel"})");
        for (int i = 0; i < 150; ++i) {
            const float w = rng_.Range(1, 4), d = rng_.Range(1, 4);
            Place("Wall" + std::to_string(i), Spot(55), 1, "",
                  Components(R"({"type": "BoxCollider", "fields": {"size": [)" + Num(w) + ", 2, " + Num(d) + "]}}"));
        }
        for (int g = 0; g < 4; ++g) Checkpoint(g);
        for (int i = 0; i < 2; ++i) Template("LaserGrid", "Grid" + std::to_string(i), Spot(30));
        for (int i = 0; i < 2; ++i) Template("GasVolume", "Gas" + std::to_string(i), Spot(30));
        for (int i = 0; i < 3; ++i) Template("Barrier", "Barrier" + std::to_string(i), Spot(30));
        for (int i = 0; i < 6; ++i) Template("StreetLight", "Lamp" + std::to_string(i), Spot(40));
        for (int i = 0; i < 3; ++i) Template("Spinner", "Fan" + std::to_string(i), Spot(40), 3);
        for (int i = 0; i < 2; ++i) Template("FacingSign", "Sign" + std::to_string(i), Spot(20));
        Template("Water", "Water", Spot(40), 0.05f);
        Template("AmbientSound", "Ambient", Spot(20));
        return "{\n\"version\": 2,\n\"objects\": [\n" + objects_.str() + "\n]\n}\n";
    }

private:
    struct Rng {
        std::mt19937 engine{2024};
        float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    } rng_;
    std::ostringstream objects_;
    bool first_ = true;

    static std::string Num(float v) { return std::to_string(v); }
    struct Spot2 {
        float x, z;
    };
    // A spot in +-half m, clear of the player's start.
    Spot2 Spot(float half) {
        for (;;) {
            Spot2 s{rng_.Range(-half, half), rng_.Range(-half, half)};
            if (s.x * s.x + s.z * s.z > 36) return s;
        }
    }
    static std::string Components(const std::string& list) { return R"("components": [)" + list + "]"; }
    static std::string Position(Spot2 s, float y) {
        return R"("transform": {"position": [)" + Num(s.x) + ", " + Num(y) + ", " + Num(s.z) + "]}";
    }
    void Object(const std::string& json) {
        if (!first_) objects_ << ",\n";
        first_ = false;
        objects_ << json;
    }
    static std::string Entry(const std::string& id, const std::string& body) {
        return R"({"id": ")" + id + R"(", )" + body + "}";
    }
    void Place(const std::string& id, Spot2 s, float y, const std::string& extra, const std::string& components) {
        Object(Entry(id, R"("name": ")" + id + R"(", )" + Position(s, y) + extra + ", " + components));
    }
    void Template(const std::string& type, const std::string& id, Spot2 s, float y = 0, const std::string& rest = "") {
        Object(Entry(id, R"("template": ")" + type + R"(", "name": ")" + id + R"(", )" + Position(s, y) + rest));
    }
    std::string Route(const std::string& id, Spot2 base, int points) {
        std::string children;
        for (int i = 0; i < points; ++i) {
            const Spot2 p{base.x + rng_.Range(-8, 8), base.z + rng_.Range(-8, 8)};
            children += (i ? ", " : "") + Entry(id + "p" + std::to_string(i), R"("name": "P", )" + Position(p, 0));
        }
        return Entry(id, R"("name": ")" + id + R"(", "children": [)" + children + "]");
    }
    // One checkpoint on the route and its group, held inactive until the checkpoint releases it.
    void Checkpoint(int g) {
        const std::string n = std::to_string(g);
        std::string members;
        int enemies = 0;
        auto add = [&](const std::string& json) { members += (members.empty() ? "" : ",\n") + json; };
        // An enemy of `type` with a set of points near it that its `component` reads from `field`.
        auto withPoints = [&](const std::string& id, const std::string& type, const std::string& component,
                              const std::string& field, float half, int points) {
            const Spot2 s = Spot(half);
            add(Route(id + "points", s, points));
            add(Entry(id, R"("template": ")" + type + R"(", )" + Position(s, 0) + R"(, "overrides": {")" + component +
                              R"(": {")" + field + R"(": "@)" + id + R"(points"}})"));
            ++enemies;
        };
        for (int i = 0; i < 5; ++i)
            withPoints("g" + n + "drone" + std::to_string(i), "Drone", "drone/DroneAI", "Waypoints", 35, 4);
        withPoints("g" + n + "robot", "BigRobot", "robot/BigRobotAI", "Waypoints", 30, 2);
        for (int i = 0; i < 2; ++i, ++enemies)
            add(Entry("g" + n + "bomber" + std::to_string(i), R"("template": "SuicideBomber", )" + Position(Spot(35), 0)));
        for (int i = 0; i < 3; ++i)
            add(Entry("g" + n + "mine" + std::to_string(i), R"("template": "Mine", )" + Position(Spot(35), 0)));
        withPoints("g" + n + "soldier", "InvisibleEnemy", "soldier/InvisibleEnemyAI", "EnemyVisiblePoints", 20, 3);
        withPoints("g" + n + "cover", "CoverSoldier", "soldier/CustomCharacterController", "CoverPoints", 25, 3);
        {
            const std::string core = "g" + n + "core";
            const Spot2 s = Spot(25);
            std::string guns;
            for (int i = 0; i < 3; ++i) {
                const std::string id = core + "gun" + std::to_string(i);
                add(Entry(id, R"("template": "GunTurret", )" + Position({s.x + 3.0f * static_cast<float>(i - 1), s.z - 3}, 0)));
                guns += std::string(i ? ", " : "") + "\"@" + id + "/GunController\"";
            }
            add(Entry(core, R"("template": "TurretCore", )" + Position(s, 0) +
                                R"(, "overrides": {"core/CenteralizedEnemyController": {"PlayerDetectionRange": 60, "Guns": [)" +
                                guns + "]}}"));
            ++enemies;
            add(Entry(core + "lone", R"("template": "GunTurret", )" + Position(Spot(9), 0) +
                                         R"(, "overrides": {"turret/GunController": {"isCentrallyControlled": false}})"));
        }
        Object(Entry("group" + n, R"("name": "Group)" + n + R"(", "active": false, "children": [)" + members + "]"));
        Place("checkpoint" + n, {0, 10.0f * static_cast<float>(g + 1)}, 0, "",
              Components(R"({"type": "BoxCollider", "fields": {"size": [6, 3, 2], "trigger": true, "onlyTag": "Player"}}, )"
                         R"({"type": "CheckpointActionsController", "fields": {"EnemyCountToKill": )" +
                         std::to_string(enemies) + R"(, "EnemiesToSpawn": "@group)" + n + R"("}})"));
    }
};

// The fixture's content folder: the shipped templates, the enemy fixtures' shared test level
// and the generated scene, made once for the program.
const fs::path& FixtureContent() {
    static testing_support::TempFolder folder;
    static bool made = false;
    if (!made) {
        made = true;
        const fs::path source(SC_SOURCE_DIR);
        fs::create_directories(folder.path() / "templates");
        fs::create_directories(folder.path() / "scenes");
        for (const fs::path& from : {source / "content/templates", source / "tests/game/enemies/fixtures/templates"}) {
            for (const auto& entry : fs::directory_iterator(from))
                fs::copy_file(entry.path(), folder.path() / "templates" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
        std::ofstream(folder.path() / "scenes/LevelFrameFixture.json") << FixtureLevel().Scene();
    }
    return folder.path();
}

// Loads the level, releases every checkpoint's group at once, raises the alarm so that every
// drone closes in, and keeps the player alive (hits land, damage does not) so the fight goes on.
bool OpenLevel(engine::Engine& engine, const fs::path& content, const std::string& scene, int chapter, int level,
               benchmark::State& state) {
    engine::UseMediaContent(engine.media(), fs::path(SC_SOURCE_DIR) / "content");
    engine::ContentLibrary library(content, engine.sharedMedia());
    library.Install(engine);
    game::PlayerProfile profile(engine.settings());
    profile.SetChapter(chapter);
    profile.SetLevelNo(level);
    if (auto error = library.CheckScene(scene)) {
        state.SkipWithError(error->ToString().c_str());
        return false;
    }
    engine.scenes().Load(scene);
    engine.Step(kFrame);
    engine.Step(kFrame);
    // The objective panel holds the game still until its OK.
    if (auto* panel = engine.FindFirst<game::ObjectivePanelController>(true)) panel->OK();
    engine.Step(kFrame);
    if (!engine.System<engine::NavMesh>().hasMesh()) {
        state.SkipWithError("the level has no navigation mesh");
        return false;
    }
    engine::SceneObject* player = engine.FindByTag("Player");
    if (!player || !player->Get<kit::CharacterHealth>()) {
        state.SkipWithError("the level has no player");
        return false;
    }
    player->Get<kit::CharacterHealth>()->damageEnabled = false;
    // Every checkpoint's group at once; the player stands in the middle of the largest, where
    // the level's last and heaviest fight is, with every drone closing in on the alarm.
    int groups = 0;
    std::vector<engine::SceneObject*> largest;
    for (const auto& root : engine.roots()) {
        for (auto* checkpoint : root->GetAllInChildren<game::CheckpointActionsController>(true)) {
            if (!checkpoint->EnemiesToSpawn) continue;
            checkpoint->EnemiesToSpawn->Activate(true);
            ++groups;
            std::vector<engine::SceneObject*> members;
            for (const auto& child : checkpoint->EnemiesToSpawn->children()) {
                if (child->live() && child->HasTag("Enemy")) members.push_back(child.get());
            }
            if (members.size() >= largest.size()) largest = std::move(members);
        }
    }
    if (largest.empty()) {
        state.SkipWithError("the level has no enemies");
        return false;
    }
    // The released enemies begin (their detectors start with the alarm down), then it goes up.
    engine.Step(kFrame);
    game::RangeDetectorController::SetPlayerDetected(engine, true);
    glm::vec3 centre(0);
    for (const engine::SceneObject* enemy : largest) centre += enemy->transform().position();
    centre /= static_cast<float>(largest.size());
    glm::vec3 standing;
    if (!engine.System<engine::NavMesh>().NearestPoint(centre, 20, standing)) {
        state.SkipWithError("no walkable place near the enemies");
        return false;
    }
    player->transform().SetPosition(standing);
    state.counters["groups"] = groups;
    return true;
}

// Every enemy kind fires bullets of its own.
std::uint64_t EnemyShots(const engine::ObjectPool& pool) {
    std::uint64_t shots = 0;
    for (const char* bullet : {"EnemyBullet", "SoldierBullet", "DroneBullet", "TurretBullet"}) shots += pool.placedCount(bullet);
    return shots;
}

// One engine step per iteration (physics, navigation, routines, UI; nothing is drawn) of a
// whole level in the thick of its fight, after 30 s of it: what the enemies fire and
// strike, and how often the player is hit, per second of the frames.
void BM_LevelFrame(benchmark::State& state, const fs::path& content, const std::string& scene, int chapter, int level) {
    engine::Engine engine;
    if (!OpenLevel(engine, content, scene, chapter, level, state)) return;
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Step(kFrame);
    const kit::CharacterHealth& health = *engine.FindByTag("Player")->Get<kit::CharacterHealth>();
    const engine::ObjectPool& pool = engine.System<engine::ObjectPool>();
    const int hitsBefore = health.hitReactionCount();
    const std::uint64_t shotsBefore = EnemyShots(pool);
    const std::uint64_t strikesBefore = pool.placedCount("BulletHitEffect");
    const std::uint64_t before = bench::HeapAllocations();
    for (auto _ : state) engine.Step(kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations/frame"] = static_cast<double>(bench::HeapAllocations() - before) / frames;
    const double seconds = kFrame * frames;
    state.counters["bullets/s"] = static_cast<double>(EnemyShots(pool) - shotsBefore) / seconds;
    state.counters["strikes/s"] = static_cast<double>(pool.placedCount("BulletHitEffect") - strikesBefore) / seconds;
    state.counters["player hits/s"] = static_cast<double>(health.hitReactionCount() - hitsBefore) / seconds;
    state.counters["enemies"] = static_cast<double>(engine.FindAllByTag("Enemy").size());
}

// The last level of each shipped chapter is its heaviest (the chapters grow harder level by
// level); beside them, the content-shaped fixture above, which mixes every kind at once.
const bool registered = [] {
    const fs::path content = fs::path(SC_SOURCE_DIR) / "content";
    const struct {
        const char* scene;
        int chapter;
        int lastLevel;
    } chapters[] = {{"GameplayChapter01", 0, 4}, {"GameplayChapter02", 1, 8}};
    for (const auto& c : chapters) {
        if (!fs::exists(content / "scenes" / (std::string(c.scene) + ".json"))) continue;
        const std::string name = "BM_LevelFrame/" + std::string(c.scene) + "/" + std::to_string(c.lastLevel);
        benchmark::RegisterBenchmark(
            name.c_str(), [content, c](benchmark::State& s) { BM_LevelFrame(s, content, c.scene, c.chapter, c.lastLevel); })
            ->Iterations(kTimedFrames)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_LevelFrame/fixture/heaviest",
                                 [](benchmark::State& s) { BM_LevelFrame(s, FixtureContent(), "LevelFrameFixture", 0, 0); })
        ->Iterations(kTimedFrames)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
