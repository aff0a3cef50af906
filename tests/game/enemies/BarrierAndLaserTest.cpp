/*
 * Checks how a barrier breaks up under fire and how laser beams and gas hurt the player. The tests
 * run in one prepared scene: they shoot the wall or move the player, step the frames, and read
 * back bodies, colliders, live effects and health. Pieces come loose within the shot itself, while
 * effects are counted after a further step. The barrier's timings are in game seconds, but the
 * laser grid swaps on real time and goes on while the game is paused.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/enemies/BarrierDamageController.h"
#include "game/enemies/LazerHandler.h"
#include "game/enemies/SupportEnemyScene.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

class BarrierTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are looked up in it while the fixture is
    // being constructed.
    EnemyScene scene{"BarrierRange"};
    engine::SceneObject& wall = scene.FindByPath("Barrier/Wall");
    engine::SceneObject& piece0 = scene.FindByPath("Barrier/Piece0");
    engine::SceneObject& piece1 = scene.FindByPath("Barrier/Piece1");
    engine::SceneObject& piece2 = scene.FindByPath("Barrier/Piece2");

    static bool Loose(engine::SceneObject& piece) { return !piece.Get<engine::PhysicsBody>()->kinematic; }
    int effects() { return scene.LiveCount("BarrierBreakEffect"); }
};

// Health 200, 25 a shot: the first shot (87.5 %) breaks piece 0, the third (62.5 %)
// pieces 0 and 1; piece 0 breaks again only while it is still falling.
struct StageCase {
    float secondsBetweenShots;
    int effectsAfterThirdShot;
};

class BarrierStageTest : public BarrierTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(BarrierStageTest, PiecesBreakOffAtTheirStages) {
    Shoot(wall, 25);
    EXPECT_TRUE(Loose(piece0));
    EXPECT_FALSE(Loose(piece1));
    // An impulse of 2000 on 100 kg gives 20 upwards. It is read before the next step, as gravity
    // would already have reduced it by then.
    EXPECT_NEAR(piece0.Get<engine::PhysicsBody>()->velocity().y, 20, 1e-3f) << "2000 up on 100 kg";
    EXPECT_TRUE(piece0.Get<engine::PhysicsBody>()->gravity);
    scene.Step();
    EXPECT_EQ(effects(), 1);
    scene.StepGameSeconds(GetParam().secondsBetweenShots);
    Shoot(wall, 25);  // 75 %: nothing
    EXPECT_FALSE(Loose(piece1));
    scene.StepGameSeconds(GetParam().secondsBetweenShots);
    Shoot(wall, 25);  // 62.5 %
    EXPECT_TRUE(Loose(piece1));
    EXPECT_FALSE(Loose(piece2));
    scene.Step();
    // With 0.1 s between shots the first spark is still alive, piece 0 adds a second and piece 1 a
    // third. With 2.1 s between shots piece 0 and its spark are gone, which leaves piece 1's
    // alone.
    EXPECT_EQ(scene.LiveCount("BarrierBreakEffect"), GetParam().effectsAfterThirdShot);
}

INSTANTIATE_TEST_SUITE_P(Stages, BarrierStageTest,
                         ::testing::Values(StageCase{0.1f, 3},    // piece 0 still falling: it breaks again
                                           StageCase{2.1f, 1}));  // piece 0 gone (4.2 s), its spark too

TEST_F(BarrierTest, TheEighthShotBreaksItUpAndItGoesThreeSecondsLater) {
    // Seven shots take 175 of the 200 health, so the wall still blocks the way with 25 left,
    // exactly one more shot.
    for (int shot = 0; shot < 7; ++shot) Shoot(wall, 25);
    EXPECT_TRUE(wall.Get<engine::Collider>()->enabled());
    Shoot(wall, 25);
    EXPECT_TRUE(Loose(piece2));
    EXPECT_FALSE(wall.Get<engine::Collider>()->enabled()) << "the way is free";
    scene.StepGameSeconds(2.9f);
    EXPECT_EQ(scene.LiveCount("Barrier"), 1);
    scene.StepGameSeconds(0.2f);
    EXPECT_EQ(scene.LiveCount("Barrier"), 0);
    // Breaking a barrier does not count as a kill.
    EXPECT_EQ(scene.kills(), 0);
}

TEST_F(BarrierTest, OneBigHitBreaksAllThreeAtOnce) {
    Shoot(wall, 200);
    EXPECT_TRUE(Loose(piece0));
    EXPECT_TRUE(Loose(piece1));
    EXPECT_TRUE(Loose(piece2));
    scene.Step();
    EXPECT_EQ(effects(), 3);
    scene.StepGameSeconds(2);
    // Two seconds at the starting speed of 20 would be a rise of 40, so anything less shows that
    // gravity is acting on the loose piece.
    EXPECT_LT(piece1.transform().position().y, 40) << "pushed up, then falling";
}

class LaserTest : public BarrierTest {
protected:
    game::LazerHandler& grid = scene.Get<game::LazerHandler>("LaserGrid");
    // Steps until the grid swaps halves.
    void UntilSwap() {
        const bool even = grid.evenOn();
        // The limit of 1000 steps keeps a grid that never swaps from hanging the test; the checks
        // after the call then fail instead.
        for (int i = 0; i < 1000 && grid.evenOn() == even; ++i) scene.Step();
    }
};

// Standing in the grid's passage the player crosses every beam: two of them each time a
// half switches on, each entry dealing 10; staying inside deals nothing more.
TEST_F(LaserTest, EachSwitchOnHurtsOnceForEveryBeamThePlayerStandsIn) {
    EXPECT_TRUE(grid.evenOn()) << "the even half is on first";
    scene.MovePlayerTo({20, 0, 0});
    scene.Step(2);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 80);
    scene.Step(20);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 80);
    UntilSwap();
    // One step after the swap lets the newly lit beams register the player: two beams at 10 each
    // take 80 down to 60.
    scene.Step();
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 60);
    UntilSwap();
    scene.Step();
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 40) << "the even beams switched on again";
}

TEST_F(LaserTest, TheGridAlternatesInRealTimeEvenWhileTheGameIsPaused) {
    scene.engine.time().SetScale(0);
    scene.Step();
    const float paused = scene.engine.time().gameTime();
    const float from = scene.engine.time().realTime();
    UntilSwap();
    const float first = scene.engine.time().realTime() - from;
    // A half stays on for between two and four real seconds. The swap is noticed only at the end
    // of a step, hence one frame of slack on either side.
    EXPECT_GE(first, 2 - EnemyScene::kFrame);
    EXPECT_LE(first, 4 + EnemyScene::kFrame);
    UntilSwap();
    EXPECT_TRUE(grid.evenOn());
    EXPECT_FLOAT_EQ(scene.engine.time().gameTime(), paused) << "no game time passed";
}

TEST_F(LaserTest, GasHurtsALittleOnEveryPhysicsStepInside) {
    scene.MovePlayerTo({-20, 0, 0});
    scene.Step(50);
    // Fifty steps at 0.2 each cost 10, leaving 90; the tolerance allows for one physics step more
    // or fewer inside the gas.
    EXPECT_NEAR(scene.playerHealth().health(), 100 - 50 * 0.2f, 0.21f);
}

}  // namespace
