#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ContentLibrary.h"
#include "game/enemies/BarrierDamageController.h"
#include "game/enemies/BigRobotAI.h"
#include "game/enemies/CustomCharacterController.h"
#include "game/enemies/DroneAI.h"
#include "game/enemies/InvisibleEnemyAI.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"
#include "ShippedLevel.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// How far a point may lie from the walkable surface: enemies standing on their own
// collider (turrets, cores, mines) cut a hole of about their size into the mesh.
constexpr float kOnMesh = 2.0f;
constexpr float kEyeHeight = 1.6f;
constexpr float kSightRange = 28.0f;  // how far the least practised player picks out an enemy

struct Place {
    std::string what;  // path of the object, for the message
    glm::vec3 at;
};

void AddChildren(const engine::SceneObject* parent, std::vector<Place>& places) {
    if (!parent) return;
    for (const auto& child : parent->children()) places.push_back({child->path(), child->transform().position()});
}

// Every place of the level that someone must reach or stand on: the route points, every
// enemy's spawn point and the points that enemies walk between.
std::vector<Place> PlacesOf(const engine::SceneObject& levelRoot, const engine::SceneObject* route) {
    std::vector<Place> places;
    AddChildren(route, places);
    std::vector<const engine::SceneObject*> stack{&levelRoot};
    while (!stack.empty()) {
        const engine::SceneObject* o = stack.back();
        stack.pop_back();
        if (o->HasTag("Enemy") && !(o->parent() && o->parent()->HasTag("Enemy")))
            places.push_back({o->path(), o->transform().position()});
        if (const auto* drone = o->Get<game::DroneAI>()) AddChildren(drone->Waypoints.get(), places);
        if (const auto* robot = o->Get<game::BigRobotAI>()) AddChildren(robot->Waypoints.get(), places);
        if (const auto* soldier = o->Get<game::InvisibleEnemyAI>()) AddChildren(soldier->EnemyVisiblePoints.get(), places);
        if (const auto* mover = o->Get<game::CustomCharacterController>()) AddChildren(mover->CoverPoints.get(), places);
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return places;
}

std::vector<std::string> GameplayScenes() {
    std::vector<std::string> scenes;
    for (const std::string& name : engine::ContentLibrary(kContent).SceneNames()) {
        if (name.rfind("GameplayChapter", 0) == 0) scenes.push_back(name);
    }
    return scenes;
}

// Calls `check(scene, level, manager)` for every level of every chapter, each opened fresh.
template <typename Check>
void ForEveryLevel(Check check) {
    const std::vector<std::string> scenes = GameplayScenes();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        const int chapter = std::stoi(scene.substr(std::string("GameplayChapter").size())) - 1;
        std::size_t levels = 1;
        for (std::size_t level = 0; level < levels; ++level) {
            engine::Engine engine;
            game::GameManager* manager = content_test::OpenShippedLevel(engine, scene, chapter, static_cast<int>(level));
            if (!manager) return;
            levels = manager->Levels->childCount();
            for (const std::string& problem : check(engine, scene, static_cast<int>(level), *manager)) ADD_FAILURE() << problem;
        }
    }
}

// The problems of one level's places.
std::vector<std::string> CheckPlaces(engine::Engine& engine, const std::string& scene, int level, game::GameManager& manager) {
    std::vector<std::string> problems;
    const auto index = static_cast<std::size_t>(level);
    const engine::SceneObject* route = index < manager.LevelWayoints.size() ? manager.LevelWayoints[index].get() : nullptr;
    const glm::vec3 start = manager.PlayerPosition->child(index).transform().position();
    // A barrier blocks its way only until it is shot down: the places behind it count as
    // reachable once every barrier is down.
    for (auto* barrier : manager.Levels->child(index).GetAllInChildren<game::BarrierDamageController>()) {
        if (auto* wall = barrier->Get<engine::Collider>()) wall->SetEnabled(false);
    }
    engine::NavMesh& mesh = engine.System<engine::NavMesh>();
    std::vector<glm::vec3> corners;
    for (const Place& place : PlacesOf(manager.Levels->child(index), route)) {
        if (!mesh.FindPath(start, place.at, kOnMesh, corners)) {
            problems.push_back(fmt::format("{} level {}: {} at ({:.1f}, {:.1f}, {:.1f}) is not reachable from the start", scene,
                                           level + 1, place.what, place.at.x, place.at.y, place.at.z));
        }
    }
    return problems;
}

TEST(LevelReachabilityTest, EveryPlaceOfEveryLevelIsOnTheMeshAndReachableFromTheStart) { ForEveryLevel(CheckPlaces); }

// A player standing in a checkpoint's area, looking around: true when `point` (an
// enemy's feet) can be seen from there, the body a metre above it, within `range`.
bool SeenFromCheckpoint(engine::Engine& engine, glm::vec3 checkpoint, glm::vec3 point, float range) {
    const glm::vec3 eye = checkpoint + glm::vec3(0, kEyeHeight, 0);
    const glm::vec3 body = point + glm::vec3(0, 1.0f, 0);
    const glm::vec3 along = body - eye;
    const float distance = glm::length(along);
    if (distance > range) return false;
    engine::RayHit hit;
    return !engine.System<engine::Physics>().Raycast(eye, along / distance, distance - 0.5f, hit);
}

// A dissolving soldier stays where it stands until the player comes within its detection
// range. One its checkpoint's player can neither see nor wake keeps the level waiting for
// its kill with nothing on screen to say where it is: each one either stands in sight of
// its checkpoint or wakes from there and appears, now and then, at a point in sight.
std::vector<std::string> CheckSoldiersShowThemselves(engine::Engine& engine, const std::string& scene, int level,
                                                     game::GameManager& manager) {
    std::vector<std::string> problems;
    const auto index = static_cast<std::size_t>(level);
    const engine::SceneObject* route = index < manager.LevelWayoints.size() ? manager.LevelWayoints[index].get() : nullptr;
    if (!route) return problems;
    for (const auto& point : route->children()) {
        for (const auto* checkpoint : point->GetAllInChildren<game::CheckpointActionsController>(true)) {
            if (!checkpoint->EnemiesToSpawn) continue;
            const glm::vec3 at = checkpoint->transform().position();
            for (const auto* soldier : checkpoint->EnemiesToSpawn->GetAllInChildren<game::InvisibleEnemyAI>(true)) {
                const glm::vec3 stand = soldier->transform().position();
                if (SeenFromCheckpoint(engine, at, stand, kSightRange)) continue;
                bool appearsInSight = false;
                if (soldier->EnemyVisiblePoints && glm::distance(stand, at) < soldier->PlayerDetectionRange) {
                    for (const auto& appear : soldier->EnemyVisiblePoints->children())
                        appearsInSight =
                            appearsInSight || SeenFromCheckpoint(engine, at, appear->transform().position(), kSightRange);
                }
                if (!appearsInSight)
                    problems.push_back(
                        fmt::format("{} level {}: {} at ({:.0f}, {:.0f}) is out of sight of {} and never shows itself there",
                                    scene, level + 1, soldier->object().path(), stand.x, stand.z, checkpoint->object().path()));
            }
        }
    }
    return problems;
}

TEST(LevelReachabilityTest, EveryDissolvingSoldierShowsItselfToItsCheckpoint) { ForEveryLevel(CheckSoldiersShowThemselves); }

// The query itself: a walled-off pocket is found unreachable, an open point reachable.
TEST(LevelReachabilityTest, AWalledOffPointIsNotReachable) {
    engine::Engine engine;
    const auto box = [&](const char* name, glm::vec3 at, glm::vec3 size) {
        engine::SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(size);
        o.Add<engine::BoxCollider>();
    };
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // A closed ring of walls round (10, 10).
    box("North", {10, 1.5f, 14}, {9, 3, 1});
    box("South", {10, 1.5f, 6}, {9, 3, 1});
    box("East", {14, 1.5f, 10}, {1, 3, 9});
    box("West", {6, 1.5f, 10}, {1, 3, 9});
    engine::NavMesh& mesh = engine.System<engine::NavMesh>();
    std::vector<glm::vec3> corners;
    EXPECT_TRUE(mesh.FindPath({-10, 0, -10}, {-10, 0, 15}, 1.0f, corners));
    EXPECT_GE(corners.size(), 2u);
    EXPECT_FALSE(mesh.FindPath({-10, 0, -10}, {10, 0, 10}, 1.0f, corners));
    EXPECT_FALSE(mesh.FindPath({-10, 0, -10}, {-10, 0, 60}, 1.0f, corners)) << "off the ground";
}

}  // namespace
