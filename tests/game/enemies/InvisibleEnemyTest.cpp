/*
 * Drives one dissolving soldier through its trigger, its visible and unseen phases, its bursts,
 * its death and a deactivation halfway through dissolving, in a small fixture scene. The tests
 * first bring the player into range, which starts both the phase cycle and the burst timer, then
 * step frames until the soldier's `invisible` flag flips and measure the real time taken. Phase
 * lengths and burst times are random within ranges, so the checks use bounds with a small slack
 * and not exact moments. Damage is read from the player's health, which stands in for watching the
 * bullets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "game/enemies/InvisibleEnemyAI.h"
#include "game/enemies/SupportEnemyScene.h"
#include "kit/combat/HitReceiver.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

class InvisibleEnemyTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are bound from it in declaration order, and
    // they point at objects its engine owns.
    EnemyScene scene{"InvisibleRange"};
    game::InvisibleEnemyAI& soldier = scene.Get<game::InvisibleEnemyAI>("InvisibleEnemy");
    engine::SceneObject& model = *scene.FindByPath("InvisibleEnemy").FindByPath("Model");
    engine::SceneObject& dissolve = *scene.FindByPath("InvisibleEnemy").FindByPath("DissolveModel");

    float now() { return scene.engine.time().gameTime(); }
    float realNow() { return scene.engine.time().realTime(); }
    // In range of every appearance point.
    void PlayerInRange() {
        scene.MovePlayerTo({0, 0, 5});
        scene.Step();
    }
    // Steps until the soldier's visibility is `invisible`; the real time it took.
    float RealSecondsUntil(bool invisible) {
        const float from = realNow();
        // The cap of 1000 frames of 0.02 s, 20 s in all, ends the loop if the flag never flips.
        // The returned time is then far above the upper bounds the callers check.
        for (int i = 0; i < 1000 && soldier.invisible() != invisible; ++i) scene.Step();
        return realNow() - from;
    }
};

TEST_F(InvisibleEnemyTest, ItWaitsStillUntilThePlayerFirstComesInRange) {
    scene.StepGameSeconds(5);
    EXPECT_FALSE(soldier.triggered());
    EXPECT_TRUE(model.active());
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
    PlayerInRange();
    EXPECT_TRUE(soldier.triggered());
    const float due = soldier.nextBurstTime() - now();
    // PlayerInRange has already stepped the frame that triggered the soldier, so up to one frame
    // of the 2 s minimum may be gone: the least accepted is 1.98 s.
    EXPECT_GE(due, 2 - EnemyScene::kFrame);
    EXPECT_LE(due, 3);
}

// Visible 1 to 2 s (real time), vanishing 0.75 s, unseen 2 to 3 s, appearing 0.75 s.
TEST_F(InvisibleEnemyTest, ItCyclesThroughItsPhasesAndReappearsAtOneOfItsPoints) {
    PlayerInRange();
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The flag turns only once the dissolve has finished, so this spans the visible phase and
        // the vanishing: 1.70 to 2.80 s with the slack of 0.05 s, which is two and a half frames.
        const float shown = RealSecondsUntil(true);
        EXPECT_GE(shown, 1 + 0.75f - 0.05f) << cycle;
        EXPECT_LE(shown, 2 + 0.75f + 0.05f) << cycle;
        EXPECT_FALSE(model.active());
        EXPECT_TRUE(dissolve.active());
        EXPECT_EQ(dissolve.Get<engine::Animator>()->currentStateName(), "Gone") << "its dissolve played";
        EXPECT_FLOAT_EQ(dissolve.transform().localScale().x, 0);
        const glm::vec3 at = soldier.transform().position();
        EXPECT_NEAR(at.z, 8, 1e-4f);
        EXPECT_TRUE(at.x == -3 || at.x == 0 || at.x == 3) << at.x;
        const float unseen = RealSecondsUntil(false);
        EXPECT_GE(unseen, 2 + 0.75f - 0.05f) << cycle;
        EXPECT_LE(unseen, 3 + 0.75f + 0.05f) << cycle;
        EXPECT_TRUE(model.active());
        EXPECT_FALSE(dissolve.active());
    }
}

TEST_F(InvisibleEnemyTest, WithOnePointItReappearsWhereItWas) {
    // Set before the trigger, so that the first choice of a place already has this single point to
    // pick from.
    soldier.EnemyVisiblePoints = scene.FindByPath("LonePoint");
    PlayerInRange();
    RealSecondsUntil(true);
    EXPECT_EQ(soldier.transform().position(), glm::vec3(0, 0, 8));
    RealSecondsUntil(false);
    EXPECT_EQ(soldier.transform().position(), glm::vec3(0, 0, 8));
}

// A burst falls due at a random moment of the cycle; while the soldier is unseen it
// waits for the first visible frame. A bullet hurts the player 10.
TEST_F(InvisibleEnemyTest, BurstsFireOnlyWhileItIsVisibleAndTheFirstComesTwoToThreeSecondsIn) {
    PlayerInRange();
    const float trigger = now();
    float due = soldier.nextBurstTime();
    std::vector<float> bursts;
    while (now() < trigger + 30) {
        // Read before the step, because the step that starts a burst may also change the phase.
        const bool wasInvisible = soldier.invisible();
        scene.Step();
        // A changed due time is the sign that a burst has begun, since the next one is scheduled
        // then; an unchanged one means nothing fired in this frame.
        if (soldier.nextBurstTime() == due) continue;
        bursts.push_back(now());
        EXPECT_FALSE(wasInvisible);
        EXPECT_GE(now() + 1e-4f, due);
        due = soldier.nextBurstTime();
        // Refilled after each burst so that the player lives through the 30 s.
        scene.playerHealth().SetHealth(100);
    }
    // An assertion, because the next line reads the first element and an empty list must end the
    // test here.
    ASSERT_GE(bursts.size(), 3u);
    EXPECT_GE(bursts[0] - trigger, 2 - EnemyScene::kFrame);
}

TEST_F(InvisibleEnemyTest, ABurstUnderWayGoesOnWhileItIsUnseen) {
    soldier.Burst = 100;
    soldier.NextBulletWait = 0.1f;  // 10 s of bullets
    kit::CharacterHealth& health = scene.playerHealth();
    // A hundred bullets of 10 take 1000, more than the usual 100 health, so the player needs a far
    // larger store to outlast the burst.
    health.maxHealth = 100000;
    health.SetHealth(100000);
    PlayerInRange();
    for (int i = 0; i < 1000 && health.health() == 100000; ++i) scene.Step();
    ASSERT_FALSE(soldier.invisible()) << "a burst began while it was visible";
    RealSecondsUntil(true);
    // These 0.2 s let bullets fired before the soldier vanished land before the baseline is read.
    // With the 0.5 s after it, the test stays well inside the unseen phase, which lasts at least 2
    // s.
    scene.Step(10);
    const float before = health.health();
    scene.StepGameSeconds(0.5f);
    ASSERT_TRUE(soldier.invisible());
    EXPECT_LT(health.health(), before) << "bullets keep coming from the muzzle";
}

TEST_F(InvisibleEnemyTest, TheVisiblePhaseIsRealTimeAndTheOthersScaledTime) {
    PlayerInRange();
    RealSecondsUntil(true);
    RealSecondsUntil(false);  // visible again: a fresh visible phase starts
    scene.engine.time().SetScale(0.5f);
    const float shown = RealSecondsUntil(true);
    EXPECT_GE(shown, 1 + 1.5f - 0.05f) << "1 to 2 s real, then 0.75 s scaled at half speed";
    EXPECT_LE(shown, 2 + 1.5f + 0.05f);
    const float unseen = RealSecondsUntil(false);
    // Both parts run on scaled time here, so at half speed the whole span doubles: 2.75 to 3.75 s
    // becomes 5.5 to 7.5 s of real time.
    EXPECT_GE(unseen, 2 * (2 + 0.75f) - 0.05f);
    EXPECT_LE(unseen, 2 * (3 + 0.75f) + 0.05f);
}

TEST_F(InvisibleEnemyTest, HitsReachItWhileItIsUnseenAndCanKillIt) {
    PlayerInRange();
    RealSecondsUntil(true);
    Shoot(soldier.object(), 60);
    EXPECT_FLOAT_EQ(soldier.Health, 40);
    Shoot(soldier.object(), 60);
    EXPECT_TRUE(soldier.dead());
    // The soldier counts as dead at once, but its removal and the body left in its place are
    // checked only after a frame has run.
    scene.Step();
    EXPECT_EQ(scene.LiveCount("InvisibleEnemy"), 0);
    EXPECT_EQ(scene.LiveCount("SoldierDeadbody"), 1);
    EXPECT_EQ(scene.kills(), 1);
    EXPECT_EQ(scene.killEffects(), 1);
}

TEST_F(InvisibleEnemyTest, KilledDuringItsOwnBurstItFiresNoMore) {
    soldier.Burst = 60;
    soldier.NextBulletWait = 0.1f;
    PlayerInRange();
    // Stops at the first hit, which leaves the player enough health for further bullets to show as
    // a loss.
    for (int i = 0; i < 1000 && scene.playerHealth().health() == 100; ++i) scene.Step();
    ASSERT_LT(scene.playerHealth().health(), 100) << "the burst is under way";
    Shoot(soldier.object(), 100);
    scene.Step(2);
    const float after = scene.playerHealth().health();
    // The burst would last 60 times 0.1 s, about 6 s, so these 3 s would still hold bullets if
    // death did not end it.
    scene.StepGameSeconds(3);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), after);
}

TEST_F(InvisibleEnemyTest, HiddenHalfDissolvedItComesBackWholeAndCarriesOn) {
    PlayerInRange();
    // Stops as soon as the dissolving model replaces the solid one, while the soldier does not yet
    // count as invisible.
    for (int i = 0; i < 1000 && !dissolve.active(); ++i) scene.Step();
    ASSERT_FALSE(model.active());
    soldier.object().Activate(false);
    scene.Step();
    soldier.object().Activate(true);
    // Checked before any step, so the reset has to happen in the activation itself and not in a
    // later frame.
    EXPECT_TRUE(model.active());
    EXPECT_FALSE(dissolve.active());
    EXPECT_FALSE(soldier.invisible());
    EXPECT_LE(RealSecondsUntil(true), 2 + 0.75f + 0.05f) << "its cycle starts over";
}

}  // namespace
