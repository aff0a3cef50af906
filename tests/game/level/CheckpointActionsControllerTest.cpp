/*
 * Walks the player into checkpoint triggers and checks what reaching one does to the level: the
 * enemy quota, the waiting group, the route and the sound. Each test loads a playing level,
 * attaches a checkpoint to a route point, and moves objects so that the physics reports the
 * contact. The last test calls the checkpoint directly instead. Effects are read from the level
 * manager, which the checkpoint reports to.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"

namespace {

class CheckpointTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    void SetUp() override {
        Load();
        StartPlaying();
    }
    // World position of a point on the first route, the one all these tests use.
    glm::vec3 At(int point) const { return RoutePoint(0, point).transform().position(); }
};

TEST_F(CheckpointTest, ThePlayerWalkingInSetsTheQuotaReleasesTheEnemiesAndSwitchesItOff) {
    auto& checkpoint = AddCheckpoint(0, 0, 3);
    engine::SceneObject& group = AddEnemyGroup(0, "Wave1");
    checkpoint.EnemiesToSpawn = &group;
    manager->CountDeadEnemies();  // counted before the quota: not reset
    // Sounds are compared with a count taken beforehand, so anything played while the level
    // started does not matter.
    const std::size_t sounds = OneShots("InPosition");

    MovePlayerTo(At(0));
    EXPECT_EQ(manager->TotalEnemies, 3);
    EXPECT_EQ(manager->enemyCountSoFar(), 1);
    EXPECT_TRUE(group.active());
    EXPECT_FALSE(checkpoint.object().active());
    EXPECT_EQ(OneShots("InPosition"), sounds + 1);
    EXPECT_EQ(manager->routePointer(), 0);

    // Leaving and coming back makes a fresh entry, which the switched-off checkpoint must ignore.
    MovePlayerTo(glm::vec3(0));
    MovePlayerTo(At(0));
    EXPECT_EQ(OneShots("InPosition"), sounds + 1) << "it fires once";
}

TEST_F(CheckpointTest, OnlyThePlayerTriggersIt) {
    auto& checkpoint = AddCheckpoint(0, 0, 4);
    {
        // The enemy is built inside a scope that closes before the first step, and is looked up by
        // path afterwards.
        engine::Engine::ConstructionScope scope(engine);
        auto& enemy = engine.CreateObject("Drone");
        enemy.SetTag("Enemy");
        enemy.transform().SetPosition(glm::vec3(30, 0, 0));
        enemy.Add<engine::BoxCollider>();
        enemy.Add<engine::PhysicsBody>().kinematic = true;
    }
    Step(2);
    // It enters from 30 m away, so this is a real entry into the trigger by an object that has a
    // collider and a body but is not the player.
    engine.FindByPath("Drone")->transform().SetPosition(At(0));
    Step(3);
    EXPECT_TRUE(checkpoint.object().active());
    EXPECT_EQ(manager->TotalEnemies, 0);
}

TEST_F(CheckpointTest, ACheckpointWithoutEnemiesStillSetsTheQuotaAndCanAdvanceTheRoute) {
    // EnemiesToSpawn stays unset here, so the checkpoint has to cope with having no group to
    // release.
    AddCheckpoint(0, 0, 2, /*updateWaypoint=*/true);
    MovePlayerTo(At(0));
    EXPECT_EQ(manager->TotalEnemies, 2);
    EXPECT_EQ(manager->routePointer(), 1);
    EXPECT_TRUE(RoutePoint(0, 1).active());
}

TEST_F(CheckpointTest, ACheckpointOnTheLastPointThatAdvancesCompletesTheLevel) {
    // Three updates take the route pointer from 0 to 3, the last point. The sound count is taken
    // after them, so only the checkpoint's own effect is measured.
    for (int i = 0; i < 3; ++i) manager->UpdateWaypoints();
    const std::size_t sounds = OneShots("InPosition");
    AddCheckpoint(0, 3, 0, /*updateWaypoint=*/true);
    MovePlayerTo(At(3));
    EXPECT_TRUE(manager->resultsStarted());
    EXPECT_EQ(OneShots("InPosition"), sounds) << "no in-position sound on the last point";
}

TEST_F(CheckpointTest, ACheckpointUnderALaterPointIsReachableOnceThatPointIsActive) {
    auto& later = AddCheckpoint(0, 1, 5);
    MovePlayerTo(At(1));
    EXPECT_EQ(manager->TotalEnemies, 0) << "its point is still inactive";
    // The player has to step out first: the point becomes active while the trigger is empty, and
    // the next move is a proper entry.
    MovePlayerTo(glm::vec3(0));
    manager->UpdateWaypoints();
    Step();
    MovePlayerTo(At(1));
    EXPECT_EQ(manager->TotalEnemies, 5);
    EXPECT_FALSE(later.object().active());
}

TEST_F(CheckpointTest, ACutSceneCheckpointActivatesItsCamera) {
    auto& checkpoint = AddCheckpoint(0, 0, 1);
    engine::SceneObject& cutScene = engine.CreateObject("CutScene");
    cutScene.Activate(false);
    checkpoint.isCutscene = true;
    checkpoint.CutSceneObj = &cutScene;
    // Called directly, without the player or physics, so only the camera switch is under test.
    checkpoint.Reached();
    EXPECT_TRUE(cutScene.active());
}

}  // namespace
