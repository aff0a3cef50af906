/*
 * Runs drones in a small test scene, from patrol through alarm and attack to death. The alarm is
 * shared by the whole engine: a hit on one drone or the player entering a detector's bubble raises
 * it, and the drones then head for the player, stop within attack distance and fire whenever their
 * next shot time comes. Deaths are checked by what the level counts and what remains in the scene.
 * The last part tests the patrol index by itself, with a table of positions and no drones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/NavAgent.h"
#include "engine/rendering/Renderer.h"
#include "game/enemies/DroneAI.h"
#include "game/enemies/RangeDetectorController.h"
#include "game/enemies/SceneAlarms.h"
#include "game/enemies/SupportEnemyScene.h"
#include "game/enemies/WaypointPatrol.h"
#include "kit/combat/HitReceiver.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

class DroneTest : public ::testing::Test {
protected:
    // Declared first, because the drone references below are looked up in it. Once a drone has
    // been killed and a frame has run, the tests count live objects by name instead of using its
    // reference.
    EnemyScene scene{"DroneRange"};
    game::DroneAI& nearDrone = scene.Get<game::DroneAI>("NearDrone");
    game::DroneAI& farDrone = scene.Get<game::DroneAI>("FarDrone");

    // Asked of the engine, not of a drone: there is one alarm for all of them.
    bool alarm() { return game::RangeDetectorController::playerDetected(scene.engine); }
    engine::NavAgent& agentOf(game::DroneAI& drone) { return *drone.object().Get<engine::NavAgent>(); }
};

TEST_F(DroneTest, ShootingOneDroneFromAfarSendsEveryDroneAfterThePlayer) {
    scene.Step(50);
    EXPECT_FALSE(alarm());
    // Squared so that a destination on either side of the centre passes; the route's ends lie at x
    // = -10 and x = 10.
    EXPECT_GT(agentOf(nearDrone).destination().x * agentOf(nearDrone).destination().x, 1) << "patrolling its route";
    // Only the far drone is hit, so the near one can learn of it through the shared alarm alone.
    // The hit itself raises the alarm, and the new destinations follow in the next frame.
    Shoot(farDrone.object(), 10);
    EXPECT_TRUE(alarm());
    scene.Step();
    for (game::DroneAI* drone : {&nearDrone, &farDrone}) {
        const glm::vec3 off = agentOf(*drone).destination() - scene.player().transform().position();
        // Compares the ground plane only, so a difference in height does not count.
        EXPECT_NEAR(glm::length(glm::vec2(off.x, off.z)), 0, 1e-3f) << drone->object().name() << " heads for the player";
    }
    scene.StepGameSeconds(20);
    EXPECT_LT(nearDrone.transform().position().z, 10) << "it closed in";
    EXPECT_LT(scene.playerHealth().health(), 100) << "and fired";
}

TEST_F(DroneTest, ThePlayerInABubbleRaisesTheAlarmAndTheBubbleTurnsRed) {
    auto& detector = scene.Get<game::RangeDetectorController>("NearDrone/Detector");
    auto& look = scene.FindByPath("NearDrone/Detector").Get<engine::Renderer>()->material();
    EXPECT_EQ(look.color(), detector.NormalColor);
    scene.MovePlayerTo({0, 0, 12});
    scene.Step(3);
    EXPECT_TRUE(alarm());
    EXPECT_EQ(look.color(), detector.DetectedColor);
    scene.MovePlayerTo({0, 0, 0});
    scene.StepGameSeconds(5);
    EXPECT_TRUE(alarm()) << "a drone in attack never goes back by itself";
    EXPECT_EQ(look.color(), detector.DetectedColor);
}

// With BulletWait 2 each gap is drawn from [2, 4] s; shots are tested once a frame.
TEST_F(DroneTest, ShotsComeTwoToFourSecondsApart) {
    // A fixed starting place, so the result does not hang on where the patrol had got to.
    nearDrone.object().transform().SetPosition({0, 0, 20});
    Shoot(nearDrone.object(), 1);
    const float alarmAt = scene.engine.time().gameTime();
    std::vector<float> shots;
    // The hit has already drawn the first wait, so a due time can be read before any frame runs.
    float due = nearDrone.nextShotTime();
    EXPECT_GE(due - alarmAt, 2 - 0.03f);
    while (scene.engine.time().gameTime() < alarmAt + 30) {
        scene.Step();
        // A shot is recognised by its side effect: firing draws a new next shot time. The old one
        // is kept in `due` to compare with the moment of firing.
        if (nearDrone.nextShotTime() != due) {
            shots.push_back(scene.engine.time().gameTime());
            EXPECT_GE(shots.back() + 1e-4f, due) << "not before it is due";
            // Shots are tested once a frame, so one can be late by less than a frame. The 1e-4
            // only absorbs float rounding.
            EXPECT_LT(shots.back(), due + EnemyScene::kFrame + 1e-4f) << "on the first frame it is due";
            const float wait = nearDrone.nextShotTime() - shots.back();
            EXPECT_GE(wait, 2 - 1e-4f);
            EXPECT_LE(wait, 4 + 1e-4f);
            due = nearDrone.nextShotTime();
        }
    }
    // The bounds follow from the 30 s window: waits of 4 s throughout give 7 shots, the last at
    // about 28 s, and waits of 2 s give at most 15.
    EXPECT_GE(shots.size(), 7u);
    EXPECT_LE(shots.size(), 15u);
}

TEST_F(DroneTest, InsideItsAttackDistanceItHoldsStillButKeepsFiring) {
    scene.MovePlayerTo({0, 0, 14});  // the bubble sees the player; the near drone is 6 m off
    scene.Step(2);
    ASSERT_TRUE(alarm());
    EXPECT_TRUE(agentOf(nearDrone).stopped());
    EXPECT_FALSE(agentOf(farDrone).stopped()) << "26 m off: on its way";
    const float health = scene.playerHealth().health();
    // Eight seconds is two of the longest waits, so a shot is sure to come due while the drone
    // stands still.
    scene.StepGameSeconds(8);
    EXPECT_TRUE(agentOf(nearDrone).stopped());
    EXPECT_LT(scene.playerHealth().health(), health);
}

TEST_F(DroneTest, TwoKillingHitsInOneFrameKillOnceAndLeaveOneWreck) {
    Shoot(nearDrone.object(), 100);
    Shoot(nearDrone.object(), 100);
    // Read before the frame runs: the first hit marks the drone dead at once, and the second must
    // find it so and add no further kill, effect or wreck.
    EXPECT_TRUE(nearDrone.dead());
    scene.Step();
    EXPECT_EQ(scene.kills(), 1);
    EXPECT_EQ(scene.killEffects(), 1);
    EXPECT_EQ(scene.LiveCount("NearDrone"), 0);
    EXPECT_EQ(scene.LiveCount("DroneDeadbody"), 1);
    EXPECT_EQ(scene.level().enemyCountSoFar(), 1);
}

TEST_F(DroneTest, TwoKillsInOneFrameCountTwiceAndTheQuotaSeesBoth) {
    scene.level().TotalEnemies = 2;
    // The route's position is compared with its value before the kills. It must move on by exactly
    // one, although two kills arrive in the same frame.
    const int point = scene.level().routePointer();
    Shoot(nearDrone.object(), 100);
    Shoot(farDrone.object(), 100);
    scene.Step();
    EXPECT_EQ(scene.kills(), 2);
    EXPECT_EQ(scene.level().routePointer(), point + 1) << "the quota was met: the route moved on";
}

TEST_F(DroneTest, AKillAfterTheLevelHasItsResultIsNotReported) {
    // The result has to be in before the hit, since that is what keeps the kill from being
    // reported.
    scene.level().LevelComplete();
    Shoot(nearDrone.object(), 100);
    scene.Step();
    EXPECT_EQ(scene.LiveCount("NearDrone"), 0) << "it still dies";
    EXPECT_EQ(scene.kills(), 0);
    EXPECT_EQ(scene.killEffects(), 0);
    EXPECT_EQ(scene.level().enemyCountSoFar(), 0);
}

// A drone hidden while its muzzle flash shows comes back without the flash.
TEST_F(DroneTest, AFlashCutShortByAHideDoesNotStayOn) {
    engine::SceneObject& flash = *nearDrone.object().FindByPath("Model/Guns/MuzzleFlash");
    nearDrone.object().transform().SetPosition({0, 0, 20});
    Shoot(nearDrone.object(), 1);
    // The limit keeps a drone that never fires from hanging the test; the ASSERT after it then
    // reports the failure.
    for (int i = 0; i < 500 && !flash.active(); ++i) scene.Step();
    ASSERT_TRUE(flash.active());
    // No frame runs between hiding, showing and the check, so the flash has to be put out by the
    // switch itself and not by a timer that runs on later.
    nearDrone.object().Activate(false);
    nearDrone.object().Activate(true);
    EXPECT_FALSE(flash.active());
}

TEST_F(DroneTest, DronesWhosePlayerHasGoneStandIdle) {
    Shoot(nearDrone.object(), 1);
    // One frame with the alarm up lets the drones turn to the player before the player is removed.
    scene.Step();
    scene.engine.Destroy(scene.player());
    // Ten seconds is more than twice the longest wait of 4 s, so a drone that still fired would
    // have done so by now.
    scene.StepGameSeconds(10);
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 0);
}

// A detector that starts later (a new wave) calls the alarm off: the drones go back to
// their rounds, and one that stood still to fire flies them again.
TEST_F(DroneTest, ADetectorStartingLaterClearsTheAlarm) {
    scene.MovePlayerTo({0, 0, 14});
    scene.Step(2);
    ASSERT_TRUE(agentOf(nearDrone).stopped());
    // The player leaves the bubble first; otherwise the near drone's own detector would see them
    // and raise the alarm again.
    scene.MovePlayerTo({0, 0, 0});
    // Spawned far from the player and the other drones, so the only thing it brings is a detector
    // that starts. The quaternion takes w first, so this one means no rotation.
    scene.engine.System<engine::ObjectPool>().Spawn("Drone", {50, 0, 50}, glm::quat(1, 0, 0, 0));
    scene.Step(2);
    EXPECT_FALSE(alarm());
    EXPECT_FALSE(agentOf(nearDrone).stopped());
    const glm::vec3 destination = agentOf(nearDrone).destination();
    // Either end of the route will do, hence the absolute value.
    EXPECT_NEAR(glm::abs(destination.x), 10, 0.01f) << "back on its route";
    const glm::vec3 from = nearDrone.transform().position();
    scene.StepGameSeconds(2);
    // Checks real movement as well, since an agent could have a destination and no longer be
    // stopped without getting anywhere.
    EXPECT_GT(glm::length(nearDrone.transform().position() - from), 3) << "and flying it";
}

TEST_F(DroneTest, AnAlarmDoesNotOutliveItsScene) {
    Shoot(nearDrone.object(), 1);
    ASSERT_TRUE(alarm());
    // Both flags are looked up by engine, and the engine outlives its scenes, so a flag left set
    // would carry over into the next scene unless the change of scene clears it.
    game::SceneAlarms::Of(scene.engine).CanShootNow = true;  // as a turret core in range leaves it
    scene.engine.scenes().Load("BulletRange");
    scene.Step();
    EXPECT_FALSE(alarm());
    EXPECT_FALSE(game::SceneAlarms::Of(scene.engine).CanShootNow);
}

struct PatrolCase {
    // Route points lie 10 apart along x, so point i is at x = 10 * i.
    int points;
    // Where the patroller stands. Distance is measured from here to the point at startIndex, not
    // to the nearest point.
    glm::vec3 at;
    int startIndex;
    int expected;
};

class WaypointPatrolTest : public ::testing::TestWithParam<PatrolCase> {};

TEST_P(WaypointPatrolTest, TheIndexMovesOnWhenCloseAndWraps) {
    // No scene is needed: the patrol takes the route object, a position and a distance, and its
    // only state here is currentWP.
    engine::Engine engine;
    engine::SceneObject& route = engine.CreateObject("Route");
    for (int i = 0; i < GetParam().points; ++i)
        engine.CreateObject("P", &route).transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
    game::WaypointPatrol patrol;
    patrol.currentWP = GetParam().startIndex;
    // With three points, index 2 and position x = 20, the distance to point 2 is 0, which is under
    // 5, so the index goes on to 3 and wraps to 0. The comparison is strict: at exactly 5 it
    // stays.
    patrol.AdvanceWhenClose(&route, GetParam().at, 5);
    EXPECT_EQ(patrol.currentWP, GetParam().expected);
}

// The last two rows guard the wrap at its limits. With one point the next index is 0 again, and
// with none the call has to return without looking up a point or dividing by the count.
INSTANTIATE_TEST_SUITE_P(Routes, WaypointPatrolTest,
                         ::testing::Values(PatrolCase{3, {1, 0, 0}, 0, 1},    // close: on to the next
                                           PatrolCase{3, {6, 0, 0}, 0, 0},    // 6 away: stays
                                           PatrolCase{3, {5, 0, 0}, 0, 0},    // exactly the distance: stays
                                           PatrolCase{3, {20, 0, 0}, 2, 0},   // the last: wraps
                                           PatrolCase{1, {0, 0, 0}, 0, 0},    // a single point stays 0
                                           PatrolCase{0, {0, 0, 0}, 0, 0}));  // no points: nothing

}  // namespace
