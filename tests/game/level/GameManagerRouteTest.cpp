/*
 * Drives a loaded level through its manager and checks how kills and direct advances move the
 * route, when the results start, and how the kill slow-motion changes the engine's time scale. The
 * fixture loads the scene and starts play before each test, so a test begins at point 0 and sets
 * its own quota in TotalEnemies. Kills are reported one at a time through CountDeadEnemies, while
 * UpdateWaypoints advances the route without any kill. The slow-motion tests reuse the fixture and
 * step through real seconds, reading the scale between steps.
 */
#include <gtest/gtest.h>

#include "engine/util/Log.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"

namespace {

// Level 0's route has four points; only the first is active when the level opens.
class RouteTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    void SetUp() override {
        Load();
        StartPlaying();
    }
    bool PointActive(int p) const { return RoutePoint(0, p).active(); }
    void Kill(int times = 1) {
        for (int i = 0; i < times; ++i) manager->CountDeadEnemies();
    }
};

TEST_F(RouteTest, AQuotaMetEarlyActivatesTheNextPointAndPlaysSectorClear) {
    // With a quota of 2 the first kill leaves the count at 1; the second meets it, moves the
    // pointer from 0 to 1 and sets the count back to 0.
    manager->TotalEnemies = 2;
    Kill();
    EXPECT_FALSE(PointActive(1));
    Kill();
    EXPECT_TRUE(PointActive(1));
    EXPECT_EQ(manager->routePointer(), 1);
    EXPECT_EQ(manager->enemyCountSoFar(), 0);
    EXPECT_EQ(OneShots("SectorClear"), 1u);
    EXPECT_FALSE(manager->resultsStarted());
}

TEST_F(RouteTest, AQuotaMetOnTheNextToLastPointCompletesWithoutActivatingTheLastPoint) {
    // Two direct advances leave the pointer at 2, with index 3 as the last of the four points.
    // Meeting a quota here starts the results instead of moving on, so the pointer stays at 2.
    manager->UpdateWaypoints();
    manager->UpdateWaypoints();  // p = 2 = N - 2
    manager->TotalEnemies = 1;
    Kill();
    EXPECT_TRUE(manager->resultsStarted());
    EXPECT_FALSE(PointActive(3));
    EXPECT_EQ(manager->routePointer(), 2);
    EXPECT_EQ(OneShots("SectorClear"), 0u);
}

TEST_F(RouteTest, KillsBeforeAnyQuotaCountTowardTheNextOne) {
    Kill(2);
    EXPECT_EQ(manager->enemyCountSoFar(), 2);
    EXPECT_FALSE(PointActive(1));
    manager->TotalEnemies = 3;
    Kill();
    EXPECT_TRUE(PointActive(1));
}

TEST_F(RouteTest, KillsPastTheQuotaDoNotLeaveTheRouteStuck) {
    Kill(3);
    manager->TotalEnemies = 2;  // a checkpoint sets a quota the kills already passed
    // The count of 3 is already above the quota of 2, so the frame update has to notice it. A
    // check made only on a kill, or only for equality, would leave the route waiting.
    Step();
    EXPECT_TRUE(PointActive(1)) << "met on the next frame, though no further kill comes";
    EXPECT_EQ(manager->enemyCountSoFar(), 0);

    manager->TotalEnemies = 1;
    // The quota of 1 set before this advance still holds after it, so a single kill at point 2
    // ends the level.
    manager->UpdateWaypoints();  // p = 2
    Kill(1);
    EXPECT_TRUE(manager->resultsStarted());
}

TEST_F(RouteTest, AdvancingPastTheLastPointCompletesOnceAndThenIsRefused) {
    // Three advances go from point 0 to point 3 and the level is still running. The fourth starts
    // the results, and the fifth gives the log line.
    for (int i = 0; i < 3; ++i) manager->UpdateWaypoints();
    EXPECT_TRUE(PointActive(3));
    EXPECT_FALSE(manager->resultsStarted());
    manager->UpdateWaypoints();
    EXPECT_TRUE(manager->resultsStarted());
    manager->UpdateWaypoints();
    EXPECT_TRUE(engine.log().Contains("has already ended"));
}

TEST_F(RouteTest, TheInPositionSoundIsSilentOnTheLastPoint) {
    manager->PlayInPositionClip();
    EXPECT_EQ(OneShots("InPosition"), 2u) << "the objective's OK played it once";
    for (int i = 0; i < 3; ++i) manager->UpdateWaypoints();
    EXPECT_TRUE(manager->checkLastPoint());
    manager->PlayInPositionClip();
    EXPECT_EQ(OneShots("InPosition"), 2u);
}

TEST_F(RouteTest, EffectsAreSilentUnlessSoundIsExactlyOne) {
    profile.SetSound(0);
    // The single kill meets this quota, which would play SectorClear with sound at 1, so the zero
    // count comes from the setting and not from a missing trigger.
    manager->TotalEnemies = 1;
    Kill();
    manager->PlayInPositionClip();
    manager->ClickEffect();
    EXPECT_EQ(OneShots("SectorClear"), 0u);
    EXPECT_EQ(OneShots("Click"), 0u);
}

TEST_F(RouteTest, ALevelHasOneOutcome) {
    // Starting from 0 makes the final balance equal to what was paid, so a second payment would
    // show as more than 900.
    profile.SetTotalCash(0);
    manager->LevelComplete();
    manager->LevelComplete();
    manager->LevelFail();
    StepSeconds(12.0f);
    EXPECT_TRUE(completePanel->active());
    EXPECT_FALSE(failPanel->active());
    EXPECT_FALSE(failTag->active());
    EXPECT_EQ(profile.TotalCash(), 900) << "paid once: first star and the time star";
}

// ---- the kill slow-motion ----

class SlowMotionTest : public RouteTest {};

TEST_F(SlowMotionTest, HoldsARealSecondAtThreeTenthsThenEasesBack) {
    manager->EnemyKillEffect();
    EXPECT_FLOAT_EQ(engine.time().scale(), 0.3f);
    // A hold of one second counted in game time at 0.3 would last about 3.3 real seconds. 0.95 s
    // is just inside the real one.
    StepSeconds(0.95f);
    EXPECT_FLOAT_EQ(engine.time().scale(), 0.3f) << "the hold is real time, not slowed game time";
    // 1.15 s in total is about 0.15 s into the ramp; the bounds leave its exact curve open.
    StepSeconds(0.2f);
    EXPECT_GT(engine.time().scale(), 0.2f);
    EXPECT_LT(engine.time().scale(), 0.5f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine.time().scale(), 1.0f) << "the ramp lasts about 0.8 s";
}

TEST_F(SlowMotionTest, OverlappingEffectsEndAtFullSpeedWhenTheLaterOneEnds) {
    manager->EnemyKillEffect();
    StepSeconds(0.5f);
    manager->EnemyKillEffect();
    StepSeconds(1.5f);  // 2.0 s: the first has ended, the second still ramps
    EXPECT_LT(engine.time().scale(), 1.0f);
    // The second effect began at 0.5 s, so it holds until 1.5 s and ramps until about 2.3 s. At
    // 3.0 s both are over.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine.time().scale(), 1.0f);
}

TEST_F(SlowMotionTest, AFreezeDuringTheEffectWins) {
    manager->EnemyKillEffect();
    StepSeconds(0.5f);
    // The effect is still in its hold here. The 3 s that follow cover the rest of the hold and the
    // whole ramp, and neither may lift the scale from 0.
    manager->timechange();
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(engine.time().scale(), 0.0f);

    manager->BtnAction("resume");
    manager->EnemyKillEffect();
    StepSeconds(1.2f);
    manager->timechange();  // the pause's freeze arrives during the ramp
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine.time().scale(), 0.0f);
}

TEST_F(SlowMotionTest, PlayTimeRunsSlowerDuringTheEffect) {
    const float before = manager->playTime();
    manager->EnemyKillEffect();
    StepSeconds(1.0f);
    EXPECT_NEAR(manager->playTime() - before, 0.3f, 0.02f);
}

}  // namespace
