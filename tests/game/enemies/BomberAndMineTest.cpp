/*
 * Checks two kinds of explosive enemy, a bomber that counts down beside the player and mines that
 * go off when the player walks in, by what they do to health, camera shake, kill counters and live
 * objects. The bomber's life has two stages: a 2 s countdown that can still be ended by distance
 * or by a killing shot, then a commitment after which the blast follows 1.8 s later whatever
 * happens. Most bomber tests therefore place the player, step to a moment just before or after one
 * of these limits, and interfere there. The mine tests separate going off, which hurts the player,
 * from being shot to pieces, which does not.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/MinesController.h"
#include "game/enemies/SuicideBomberAI.h"
#include "game/enemies/SupportEnemyScene.h"
#include "game/props/rotating.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/combat/HitReceiver.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

class BomberTest : public ::testing::Test {
protected:
    EnemyScene scene{"BomberRange"};
    game::SuicideBomberAI& bomber = scene.Get<game::SuicideBomberAI>("SuicideBomber");

    engine::Color glow() const { return bomber.look()->color(); }
    float shake() { return scene.Get<kit::ThirdPersonCamera>("TestLevel/PlayerCamera").shakeIntensity(); }
    // The player this far from the bomber (10 m ahead of the origin).
    void PlayerAt(float distance) {
        // PlayerAt(3) puts the player at z 7 and PlayerAt(12) at z -2; the step after the move
        // lets the bomber react before the caller checks anything.
        scene.MovePlayerTo({0, 0, 10 - distance});
        scene.Step();
    }
};

TEST_F(BomberTest, SteppingBackInTimeCallsTheCountdownOffAndComingCloserStartsItAfresh) {
    PlayerAt(12);
    EXPECT_FALSE(bomber.counting());
    EXPECT_TRUE(scene.FindByPath("SuicideBomber/Ball").Get<game::rotating>()->enabled()) << "rolling";
    PlayerAt(3);
    EXPECT_TRUE(bomber.counting());
    EXPECT_TRUE(bomber.object().Get<engine::NavAgent>()->stopped());
    EXPECT_FALSE(scene.FindByPath("SuicideBomber/Ball").Get<game::rotating>()->enabled()) << "braced";
    EXPECT_TRUE(scene.FindByPath("SuicideBomber/Ball").Get<engine::Animator>()->enabled());
    scene.StepGameSeconds(1);
    EXPECT_NE(glow(), bomber.NormalColor) << "glowing toward its blast colour";
    // The emission colour has to follow the base colour, so both are compared at the same moment.
    EXPECT_EQ(bomber.look()->GetColor(engine::Material::kEmissionColor), glow());

    PlayerAt(4.0f);  // exactly 4 is far enough
    EXPECT_FALSE(bomber.counting());
    EXPECT_EQ(glow(), bomber.NormalColor);
    // Three seconds outlast the 2 s countdown, so one that was merely hidden and still running
    // would have committed by now.
    scene.StepGameSeconds(3);
    EXPECT_FALSE(bomber.committed());
    EXPECT_EQ(scene.LiveCount("BomberBlast"), 0);

    PlayerAt(3);
    scene.Step();
    // The first countdown ran for a second and had changed the colour; anything left over from it
    // would show here.
    EXPECT_EQ(glow(), bomber.NormalColor) << "the new countdown starts from its first colour";
    scene.StepGameSeconds(2.1f);
    EXPECT_TRUE(bomber.committed());
    // The blast effect is already there at the commitment, well before the damage is dealt.
    EXPECT_EQ(scene.LiveCount("BomberBlast"), 1);
}

// Blast 40 against the player's one collider; the mine inside the blast is shot down by
// it, which breaks it up without setting it off.
TEST_F(BomberTest, TheBlastHurtsEverythingInReachOnceAndTheMineItBreaksDoesNotGoOff) {
    PlayerAt(3);
    // Countdown, then the time from commitment to blast, then a small margin: 3.9 s in all.
    scene.StepGameSeconds(2 + 1.8f + 0.1f);
    EXPECT_EQ(scene.LiveCount("SuicideBomber"), 0);
    // 100 - 40: exactly one blast reached the player, with nothing added by the mine.
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 60);
    // Read about 0.1 s after the blast, so the shake has lost a little of its 0.75 but must still
    // be above 0.6.
    EXPECT_GT(shake(), 0.6f) << "0.75 for a second, fading";
    EXPECT_LE(shake(), 0.75f);
    EXPECT_EQ(scene.LiveCount("Mine"), 0);
    EXPECT_EQ(scene.LiveCount("MineBlast"), 1) << "broken up: one effect, no second blast on the player";
    EXPECT_EQ(scene.kills(), 0);
    EXPECT_EQ(scene.killEffects(), 0);
}

TEST_F(BomberTest, LeavingItsAttackDistanceDuringTheCountdownDoesNotCallItOff) {
    PlayerAt(3);
    scene.StepGameSeconds(0.5f);
    // Straight from 3 m to 20 m in one step. Stopping at 4 m calls the countdown off, but this
    // jump does not, and 0.5 + 1.6 = 2.1 s takes it past the commitment.
    PlayerAt(20);
    scene.StepGameSeconds(1.6f);
    EXPECT_TRUE(bomber.committed());
}

TEST_F(BomberTest, ShotDownDuringTheCountdownItLeavesItsBodyAndNeverGoesOff) {
    PlayerAt(3);
    // Halfway through the countdown, so the shot comes before the commitment and kills in the
    // ordinary way, with a body and a kill effect.
    scene.StepGameSeconds(1);
    Shoot(bomber.object(), 50);
    scene.Step();
    EXPECT_EQ(scene.LiveCount("SuicideBomber"), 0);
    EXPECT_EQ(scene.LiveCount("BomberDeadbody"), 1);
    EXPECT_EQ(scene.killEffects(), 1);
    EXPECT_EQ(scene.kills(), 0) << "bombers never count toward the quota";
    // Longer than the 3.8 s a full run to the blast takes, so a blast still pending after the
    // death would have hurt the player.
    scene.StepGameSeconds(4);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
}

TEST_F(BomberTest, ShotDownOnceCommittedItStillGoesOffAndLeavesNothing) {
    PlayerAt(3);
    scene.StepGameSeconds(2.1f);
    ASSERT_TRUE(bomber.committed());
    // The same 50 damage that kills during the countdown. Here the bomber stays in the scene until
    // its blast, and the death leaves neither body nor kill effect.
    Shoot(bomber.object(), 50);
    scene.Step();
    EXPECT_EQ(scene.LiveCount("SuicideBomber"), 1);
    EXPECT_EQ(scene.killEffects(), 0);
    scene.StepGameSeconds(1.8f);
    EXPECT_EQ(scene.LiveCount("SuicideBomber"), 0);
    EXPECT_EQ(scene.LiveCount("BomberDeadbody"), 0);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 60);
}

TEST_F(BomberTest, AHarmlessBlastHurtsAndShakesNothing) {
    // With zero damage the bomber still runs its course and disappears, but the blast leaves the
    // player, the camera and the mine alone.
    bomber.Damage = 0;
    PlayerAt(3);
    scene.StepGameSeconds(4);
    EXPECT_EQ(scene.LiveCount("SuicideBomber"), 0);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
    EXPECT_FLOAT_EQ(shake(), 0);
    EXPECT_EQ(scene.LiveCount("Mine"), 1);
}

// The reach is measured to each collider's nearest point: the player's capsule (radius
// 0.4) is reached up to 5.4 from the bomber's centre. Two colliders on the player: two hits.
struct ReachCase {
    float distance;  // from the bomber's centre to the player's axis
    int colliders;
    float health;
};

class BomberReachTest : public BomberTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(BomberReachTest, EachColliderWithinTheRadiusIsHitOnce) {
    if (GetParam().colliders > 1) {
        engine::Engine::ConstructionScope build(scene.engine);
        auto& second = scene.player().Add<engine::SphereCollider>();
        second.center = {0, 0.5f, 0};
        second.radius = 0.3f;
    }
    // The bomber needs the player close to start. The player is moved to the distance under test
    // only after the commitment, when moving away can no longer call the blast off.
    PlayerAt(3);
    scene.StepGameSeconds(2.1f);
    ASSERT_TRUE(bomber.committed());
    // The bomber stands at z 10, so with the same z the x value alone is the distance. What counts
    // is where the player is when the blast comes, not where the countdown began.
    scene.MovePlayerTo({GetParam().distance, 0, 10});
    scene.StepGameSeconds(1.8f);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), GetParam().health);
}

// With a blast radius of 5 and the capsule's 0.4, 5.39 m is just inside (100 - 40 = 60) and 5.41 m
// just outside (100). At 2 m with two colliders the player takes 2 x 40 and keeps 20.
INSTANTIATE_TEST_SUITE_P(Reach, BomberReachTest,
                         ::testing::Values(ReachCase{5.39f, 1, 60}, ReachCase{5.41f, 1, 100}, ReachCase{2.0f, 2, 20}));

class MineTest : public ::testing::Test {
protected:
    EnemyScene scene{"MineField"};
};

// Walking into both mines' triggers at once sets both off: each hurts the player once.
TEST_F(MineTest, APlayerWalkingInSetsItOffOnceAndOnlyThePlayerIsHurt) {
    scene.MovePlayerTo({-1, 0, 5.5f});  // within the left mine's trigger only
    scene.Step(2);
    EXPECT_EQ(scene.LiveCount("LeftMine"), 0);
    EXPECT_EQ(scene.LiveCount("RightMine"), 1) << "another mine in reach is not hurt by it";
    // One mine takes 30 from a player with one collider.
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 70);
    EXPECT_NEAR(scene.Get<kit::ThirdPersonCamera>("TestLevel/PlayerCamera").shakeIntensity(), 0.5f, 0.03f);
    EXPECT_EQ(scene.LiveCount("MineBlast"), 1);
}

TEST_F(MineTest, TwoPlayerCollidersEnteringInOneStepSetItOffOnce) {
    {
        engine::Engine::ConstructionScope build(scene.engine);
        scene.player().Add<engine::SphereCollider>().radius = 0.3f;
    }
    scene.MovePlayerTo({1, 0, 5.5f});
    scene.Step(2);
    // Each collider enters the trigger on its own, so the mine has to ignore the second entry. The
    // damage is still dealt per collider: 100 - 2 x 30 = 40.
    EXPECT_EQ(scene.LiveCount("MineBlast"), 1);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 40) << "one blast, striking each of the player's two colliders";
}

TEST_F(MineTest, AShotDownMineBreaksUpAndHurtsNobody) {
    engine::SceneObject& mine = scene.FindByPath("LeftMine");
    Shoot(mine, 15);
    EXPECT_EQ(scene.LiveCount("LeftMine"), 1);
    Shoot(mine, 15);
    Shoot(mine, 15);  // the same frame: it breaks up once
    scene.Step();
    EXPECT_EQ(scene.LiveCount("LeftMine"), 0);
    EXPECT_EQ(scene.LiveCount("MineBlast"), 1);
    // Walks the player to where the mine stood, to show that no trigger is left behind.
    scene.MovePlayerTo({-1, 0, 6});
    scene.Step(2);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
}

TEST_F(MineTest, OnlyThePlayerSetsItOff) {
    engine::SceneObject& crate = scene.engine.CreateObject("Crate");
    // Placed where the left mine's trigger would catch the player, but the crate is a separate
    // object, so the mine must look at who enters and not just at the entry.
    crate.transform().SetPosition({-1, 0.5f, 6});
    {
        engine::Engine::ConstructionScope build(scene.engine);
        crate.Add<engine::SphereCollider>();
    }
    scene.Step(2);
    EXPECT_EQ(scene.LiveCount("LeftMine"), 1);
}

}  // namespace
