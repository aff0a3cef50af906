#include <gtest/gtest.h>

#include "engine/navigation/NavAgent.h"
#include "game/enemies/CustomCharacterController.h"
#include "game/enemies/SupportEnemyScene.h"
#include "kit/character/TargetShooter.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

class CoverMoverTest : public ::testing::Test {
protected:
    EnemyScene scene{"CoverRange"};
    game::CustomCharacterController& mover = scene.Get<game::CustomCharacterController>("CoverSoldier");
    engine::NavAgent& agent = *mover.ThisAgent;

    glm::vec2 At() {
        const glm::vec3 p = mover.transform().position();
        return {p.x, p.z};
    }
    // Walks until the agent holds still at its cover.
    void Arrive() {
        // The step limit keeps a soldier that never arrives from hanging the test; the caller's
        // check on stopped() then fails instead.
        for (int i = 0; i < 1500 && !agent.stopped(); ++i) scene.Step();
    }
};

TEST_F(CoverMoverTest, ThreeCoverPointsAreVisitedInACycleAndEachArrivalHoldsStill) {
    const glm::vec2 expected[] = {{4, 10}, {-4, 10}, {0, 14}, {4, 10}, {-4, 10}};
    for (int step = 0; step < 5; ++step) {
        // The first leg needs no call, as the soldier sets out by itself. From the fourth leg on
        // the list starts again at {4, 10}.
        if (step > 0) mover.ChangeCover();
        // ChangeCover must release the agent at once, or Arrive would return without a single
        // step.
        EXPECT_FALSE(agent.stopped()) << step;
        Arrive();
        ASSERT_TRUE(agent.stopped()) << step;
        EXPECT_LT(glm::length(At() - expected[step]), 0.15f) << step;
    }
}

TEST_F(CoverMoverTest, AtItsCoverItStaysUntilTheNextChange) {
    Arrive();
    const glm::vec2 held = At();
    scene.StepGameSeconds(5);
    EXPECT_TRUE(agent.stopped());
    EXPECT_EQ(At(), held);
}

TEST_F(CoverMoverTest, WithOneCoverPointEveryChangeSendsItThere) {
    mover.CoverPoints = scene.FindByPath("LoneCover");
    mover.ChangeCover();
    Arrive();
    EXPECT_LT(glm::length(At() - glm::vec2(2, 12)), 0.15f);
    mover.ChangeCover();
    // With a single point the index comes round to 0 again.
    EXPECT_EQ(mover.nextCover(), 0);
    scene.Step(5);
    EXPECT_TRUE(agent.stopped());
    EXPECT_LT(glm::length(At() - glm::vec2(2, 12)), 0.15f);
}

// It fights from cover: the gun stays down on the way, and at the cover point it opens fire
// once the player has been in sight for its reaction delay.
TEST_F(CoverMoverTest, ItHoldsFireOnTheWayAndFiresFromCover) {
    auto& shooter = scene.Get<kit::TargetShooter>("CoverSoldier");
    for (int i = 0; i < 1500 && !agent.stopped(); ++i) {
        scene.Step();
        ASSERT_EQ(shooter.roundsFired(), 0) << "on the way, frame " << i;
    }
    ASSERT_TRUE(agent.stopped());
    scene.StepGameSeconds(shooter.reactionDelay - 2 * EnemyScene::kFrame);
    EXPECT_EQ(shooter.roundsFired(), 0);
    scene.StepGameSeconds(3);
    EXPECT_GT(shooter.roundsFired(), 0);
    EXPECT_LT(scene.playerHealth().health(), 100);
}

// The kit's own zero-health rule counts it: once, however it is hit afterwards, and with
// no kill slow motion.
TEST_F(CoverMoverTest, ItsDeathCountsOnceByTheKitsRuleWithNoSlowMotion) {
    scene.level().TotalEnemies = 5;
    Shoot(mover.object(), 100);
    Shoot(mover.object(), 100);
    scene.Step();
    EXPECT_EQ(scene.level().enemyCountSoFar(), 1);
    EXPECT_EQ(scene.LiveCount("CoverSoldier"), 0);
    EXPECT_EQ(scene.LiveCount("SoldierDeadbody"), 1);
    EXPECT_EQ(scene.engine.time().scale(), 1.0f);
}

}  // namespace
