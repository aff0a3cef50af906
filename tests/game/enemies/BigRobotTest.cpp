/*
 * Plays out a two-gunned robot's patrol, chase, stands, gun loss, death and hiding in a live
 * scene, and reads the results from the player's health, the kill counters and the objects left
 * behind. Each test builds its own scene, so no damage or count carries over to the next. Hits act
 * on an object at once, while the robot's decisions and the objects spawned by a hit are read
 * after a step. That is why most tests shoot or move the player first, then step, then check.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/enemies/BigRobotAI.h"
#include "game/enemies/CustomDamageController.h"
#include "game/enemies/SupportEnemyScene.h"
#include "kit/combat/HitReceiver.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

class BigRobotTest : public ::testing::Test {
protected:
    // Has to stay the first member: the references below are looked up in it while the fixture is
    // being built, in declaration order.
    EnemyScene scene{"RobotRange"};
    game::BigRobotAI& robot = scene.Get<game::BigRobotAI>("BigRobot");
    engine::SceneObject& gunLeft = scene.FindByPath("BigRobot/GunLeft");
    engine::SceneObject& gunRight = scene.FindByPath("BigRobot/GunRight");

    engine::NavAgent& agent() { return *robot.object().Get<engine::NavAgent>(); }
    // The player close enough to be seen, beside the robot's route.
    void PlayerInRange() {
        scene.MovePlayerTo({0, 0, 20});
        scene.Step();
    }
};

TEST_F(BigRobotTest, UnhurtItPatrolsPastAPlayerOutOfRange) {
    scene.StepGameSeconds(12);
    EXPECT_FALSE(robot.standing());
    EXPECT_NE(robot.currentWaypoint(), 0) << "it reached its first point and went on";
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
}

TEST_F(BigRobotTest, AHitOnItsBodyMakesItChaseButHitsOnItsGunsDoNot) {
    Shoot(gunLeft, 1);
    scene.Step();
    EXPECT_FALSE(robot.attacked());
    Shoot(robot.object(), 1);
    scene.Step();
    EXPECT_TRUE(robot.attacked());
    // Height is left out of the comparison, as the robot's destination and the player's origin
    // need not share the same y.
    const glm::vec3 towards = agent().destination() - scene.player().transform().position();
    EXPECT_LT(glm::length(glm::vec2(towards.x, towards.z)), 0.01f);
    scene.StepGameSeconds(10);  // 15 m closer at 2 m/s
    EXPECT_TRUE(robot.standing()) << "in range now: it stops to shoot";
}

// Each stand lasts 5 s and fires one bullet per muzzle 2.5 s in; a bullet hurts the
// player twice its damage of 5, so a volley of two takes 20.
TEST_F(BigRobotTest, APlayerInRangeIsShotAtOnceAStandEveryFiveSeconds) {
    PlayerInRange();
    ASSERT_TRUE(robot.standing());
    EXPECT_TRUE(agent().stopped());
    EXPECT_FALSE(robot.object().Get<engine::Animator>()->enabled()) << "frozen while it stands";
    // Counted from the start of the stand, the checks fall at 2.4 s (before the volley), 2.7 s
    // (after it, 100 - 20 = 80), 5.1 s (the second stand has begun but not fired) and 7.8 s (past
    // its volley at 7.5 s, so 60).
    scene.StepGameSeconds(2.4f);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
    scene.StepGameSeconds(0.3f);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 80);
    EXPECT_TRUE(scene.FindByPath("BigRobot/GunLeft/MuzzleFlash").active());
    scene.StepGameSeconds(2.4f);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 80);
    EXPECT_FALSE(gunLeft.FindByPath("MuzzleFlash")->active());
    scene.StepGameSeconds(2.7f);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 60) << "the next stand began at once";
}

TEST_F(BigRobotTest, OneGunOffItStillFiresFromBothMuzzlesBothOffItNeverStandsAgain) {
    Shoot(gunLeft, 60);
    EXPECT_FALSE(gunLeft.active());
    EXPECT_EQ(gunLeft.tag(), "Untagged");
    EXPECT_EQ(robot.GunsDestroyedCount, 1);
    scene.Step();
    EXPECT_EQ(scene.LiveCount("GunPartBlast"), 1);
    // The gun is already hidden here. A second count for it would make one lost gun look like two
    // and end the robot's stands too early.
    Shoot(gunLeft, 60);
    EXPECT_EQ(robot.GunsDestroyedCount, 1) << "a part counts once";
    PlayerInRange();
    scene.StepGameSeconds(3);
    // A full volley of 20 although the left gun is inactive: losing one gun does not halve the
    // damage.
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 80);

    Shoot(gunRight, 100);
    EXPECT_EQ(robot.GunsDestroyedCount, 2);
    // Twelve seconds would hold two whole stands, so any further volley would bring the health
    // below 80.
    scene.StepGameSeconds(12);
    EXPECT_FALSE(robot.standing());
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 80);
}

TEST_F(BigRobotTest, AGunPartWithoutTheEnemyTagJustStopsTakingHits) {
    // The tag is taken away before the part is shot. The part still dies, but stays visible, adds
    // nothing to the robot's count and spawns no blast.
    gunLeft.SetTag("Untagged");
    auto& part = *gunLeft.Get<game::CustomDamageController>();
    Shoot(gunLeft, 100);
    EXPECT_TRUE(part.dead());
    EXPECT_TRUE(gunLeft.active());
    EXPECT_EQ(robot.GunsDestroyedCount, 0);
    scene.Step();
    EXPECT_EQ(scene.LiveCount("GunPartBlast"), 0);
}

TEST_F(BigRobotTest, ItsDeathCountsOneKillWithoutSlowMotionAndItsWreckFliesApart) {
    Shoot(robot.object(), 300);
    // The second hit lands in the same frame, before the step in which the results are read, so
    // the kill count of 1 shows that a dead robot does not report itself twice.
    Shoot(robot.object(), 300);
    scene.Step();
    EXPECT_EQ(scene.kills(), 1);
    EXPECT_EQ(scene.killEffects(), 0);
    EXPECT_FLOAT_EQ(scene.engine.time().scale(), 1);
    EXPECT_EQ(scene.LiveCount("BigRobot"), 0);
    engine::SceneObject& wreck = scene.FindByPath("RobotDeadbody");
    const glm::vec3 centre = wreck.transform().position();
    for (const char* piece : {"ArmLeft", "ArmRight"}) {
        auto* body = wreck.FindByPath(piece)->Get<engine::PhysicsBody>();
        // A positive dot product means the piece moves away from the wreck's centre. The offset is
        // flattened first, so that the upward push cannot make up for a missing outward one; the
        // upward part is checked separately.
        const glm::vec3 away = wreck.FindByPath(piece)->transform().position() - centre;
        EXPECT_GT(glm::dot(body->velocity(), glm::vec3(away.x, 0, away.z)), 0) << piece << " flies outward";
        EXPECT_GT(body->velocity().y, 0) << piece << " and up";
    }
}

TEST_F(BigRobotTest, ARobotHiddenMidStandComesBackFreeToMove) {
    PlayerInRange();
    ASSERT_TRUE(robot.standing());
    scene.StepGameSeconds(1);
    robot.object().Activate(false);
    scene.Step();
    robot.object().Activate(true);
    // No step lies between showing the robot and these checks, so the stand must be undone by the
    // hiding and showing itself and not by the robot's next decision. Otherwise it would come back
    // with its agent stopped and its animator off.
    EXPECT_FALSE(robot.standing());
    EXPECT_TRUE(robot.object().Get<engine::Animator>()->enabled());
    EXPECT_FALSE(agent().stopped());
    scene.Step();
    EXPECT_TRUE(robot.standing()) << "and decides afresh";
}

}  // namespace
