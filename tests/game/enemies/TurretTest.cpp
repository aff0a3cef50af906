/*
 * Checks two kinds of turret: one that decides by its own range, and those released together by a
 * central core. The core writes a scene-wide flag, CanShootNow, according to the player's
 * distance, and its turrets hold their fire while it is false. Tests move the player, step the
 * scene and recognise a burst by the jump in a turret's next due time. Others shoot the turrets or
 * the core and check the tallies, the bodies left behind and the health bar.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "game/enemies/CenteralizedEnemyController.h"
#include "game/enemies/GunController.h"
#include "game/enemies/SceneAlarms.h"
#include "game/enemies/SupportEnemyScene.h"
#include "kit/combat/HitReceiver.h"

namespace {

using enemy_test::EnemyScene;
using enemy_test::Shoot;

// The scene is declared first because the references are resolved from it. The core and its
// turrets die in some tests, which afterwards look them up by name instead of using these
// references.
class TurretTest : public ::testing::Test {
protected:
    EnemyScene scene{"TurretRange"};
    game::CenteralizedEnemyController& core = scene.Get<game::CenteralizedEnemyController>("TurretCore");
    game::GunController& turret = scene.Get<game::GunController>("Turret2");
    game::GunController& lone = scene.Get<game::GunController>("LoneTurret");

    bool released() { return game::SceneAlarms::Of(scene.engine).CanShootNow; }
    float now() { return scene.engine.time().gameTime(); }
    // Steps until the turret starts a burst; the game time it started at.
    float NextBurst(game::GunController& gun, float within) {
        const float until = now() + within;
        // The due time is refreshed every frame, so smaller shifts of the timer do not add up to a
        // false burst. A gun due at 5 s that fires then and re-arms for 8 s jumps by 3, above the
        // 2.5 threshold.
        float due = gun.nextBurstTime();
        while (now() < until) {
            scene.Step();
            if (gun.nextBurstTime() > due + 2.5f) return now();  // re-armed 3 to 5 s ahead
            due = gun.nextBurstTime();
        }
        // A negative result means no burst started within the given time; callers compare against
        // 0.
        return -1;
    }
};

TEST_F(TurretTest, ATurretOfItsOwnIdlesOutOfRangeAndFiresOnTheFirstFrameInRangeOnceDue) {
    const float started = now();
    // No frame has passed since the scene began, so the wait is still a whole number of seconds
    // and can be compared exactly.
    const float firstDue = lone.nextBurstTime() - started;
    EXPECT_TRUE(firstDue == 3 || firstDue == 4 || firstDue == 5) << firstDue;
    // Six seconds exceed the longest first wait of 5 s, so the turret is overdue by the time the
    // player arrives.
    scene.StepGameSeconds(6);
    EXPECT_FLOAT_EQ(lone.nextBurstTime() - started, firstDue) << "its timer stood while it idled";
    scene.MovePlayerTo({7, 0, 0});  // 8 m from it, and out of the core's range
    const float fired = NextBurst(lone, 1);
    EXPECT_NEAR(fired, now(), 1e-4f);
    EXPECT_LE(fired - started, 6 + 2 * EnemyScene::kFrame);
}

TEST_F(TurretTest, CentralTurretsFireOneOrTwoSecondsAfterThePlayerEntersTheCoreRangeAndStopWhenTheyLeave) {
    scene.StepGameSeconds(6);
    EXPECT_FALSE(released());
    scene.MovePlayerTo({0, 0, 12});  // 18 m from the core
    scene.Step();
    ASSERT_TRUE(released());
    const float entered = now();
    const float fired = NextBurst(turret, 3);
    ASSERT_GT(fired, 0);
    // The release is seen only after a step, so the measured wait may be off by a frame at either
    // end.
    EXPECT_GE(fired - entered, 1 - EnemyScene::kFrame);
    EXPECT_LE(fired - entered, 2 + EnemyScene::kFrame);
    scene.MovePlayerTo({0, 0, 0});
    scene.Step();
    EXPECT_FALSE(released());
    // Eight seconds are longer than the 5 s maximum between bursts, so a turret that was still
    // released would have fired.
    EXPECT_LT(NextBurst(turret, 8), 0) << "held again";
}

// The aim point lies RandomBullet above or below the player's origin at most.
class TurretSpreadTest : public TurretTest, public ::testing::WithParamInterface<float> {};

TEST_P(TurretSpreadTest, EachFrameAimsWithinTheSpread) {
    turret.RandomBullet = GetParam();
    scene.MovePlayerTo({0, 0, 12});
    engine::Transform& muzzle = scene.FindByPath("Turret2/Muzzle").transform();
    // The starting values lie beyond any height the spread allows, so the first frame replaces
    // both.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 200; ++i) {
        scene.Step();
        // Where the muzzle's line meets the vertical through the player.
        const glm::vec3 from = muzzle.position();
        const glm::vec3 forward = muzzle.forward();
        // The player stands in the plane z = 12. With a muzzle at z = 20 and forward.z = -1, for
        // example, the line meets that plane after (12 - 20) / -1 = 8 units, and the height there
        // is the muzzle's plus 8 times forward.y.
        const float along = (12 - from.z) / forward.z;
        const float height = from.y + forward.y * along;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    EXPECT_GE(lowest, -GetParam() - 1e-3f);
    EXPECT_LE(highest, GetParam() + 1e-3f);
    if (GetParam() > 0) {
        // Heights may span twice RandomBullet, 3 m for 1.5. Covering more than half of that in 200
        // frames shows that the offset is drawn repeatedly and not fixed once.
        EXPECT_GT(highest - lowest, GetParam()) << "a new spread every frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Spread, TurretSpreadTest, ::testing::Values(0.0f, 1.5f));

TEST_F(TurretTest, TheCoreTakesItsRemainingTurretsDownAndCountsOneKill) {
    // Damage of 80 is enough to destroy a turret. This one dies a frame earlier, so the core must
    // neither take it down nor count it again.
    Shoot(scene.FindByPath("Turret1"), 80);
    scene.Step();
    EXPECT_EQ(scene.killEffects(), 1);
    EXPECT_EQ(scene.kills(), 0) << "turrets never count toward the quota";
    Shoot(scene.FindByPath("Turret2"), 80);  // shot in the very frame the core goes
    Shoot(core.object(), 300);
    scene.Step();
    EXPECT_EQ(scene.kills(), 1);
    EXPECT_EQ(scene.killEffects(), 1 + 1 + 1 + 1) << "turret 1 before; turret 2, the core and turret 3 now";
    EXPECT_EQ(scene.LiveCount("TurretCore"), 0);
    EXPECT_EQ(scene.LiveCount("CoreDeadbody"), 1);
    // Three bodies in all: one per turret of the core, however it died, and none twice.
    EXPECT_EQ(scene.LiveCount("TurretDeadbody"), 3);
    EXPECT_EQ(scene.LiveCount("Turret3"), 0);
    EXPECT_EQ(scene.LiveCount("LoneTurret"), 1) << "not one of its guns";
}

TEST_F(TurretTest, TheCoreLivesOnWithNoTurretsLeft) {
    // With every gun gone the core must still track the player's range and count as a kill when it
    // is destroyed.
    for (const char* name : {"Turret1", "Turret2", "Turret3"}) Shoot(scene.FindByPath(name), 80);
    scene.Step();
    scene.MovePlayerTo({0, 0, 12});
    scene.Step();
    EXPECT_TRUE(released());
    Shoot(core.object(), 300);
    scene.Step();
    EXPECT_EQ(scene.kills(), 1);
    EXPECT_EQ(scene.LiveCount("TurretCore"), 0);
}

struct BarCase {
    float damage;
    engine::Color color;
};

class CoreBarTest : public TurretTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(CoreBarTest, TheBarTurnsYellowAtThreeQuartersAndRedAtAQuarter) {
    // The bar is read without stepping, so the hit itself must update both fill and colour.
    Shoot(core.object(), GetParam().damage);
    const engine::Image& bar = *core.HealthBar;
    EXPECT_FLOAT_EQ(bar.fillAmount(), (300 - GetParam().damage) / 300);
    EXPECT_EQ(bar.color, GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Bar, CoreBarTest,
                         ::testing::Values(BarCase{72, game::CenteralizedEnemyController::kHealthy},    // 0.76
                                           BarCase{75, game::CenteralizedEnemyController::kHurt},       // 0.75
                                           BarCase{222, game::CenteralizedEnemyController::kHurt},      // 0.26
                                           BarCase{225, game::CenteralizedEnemyController::kCritical},  // 0.25
                                           BarCase{299, game::CenteralizedEnemyController::kCritical}));

TEST_F(TurretTest, WithTwoCoresTheOneThatWritesLastEachFrameDecides) {
    // The second core stands 72 m from where the player will be, so it writes false to the flag
    // the near core has just set to true. The quaternion is the identity, with w given first.
    engine::SceneObject* far = scene.engine.System<engine::ObjectPool>().Spawn("TurretCore", {0, 0, -60}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(far, nullptr);
    scene.MovePlayerTo({0, 0, 12});
    scene.Step(3);
    EXPECT_FALSE(released()) << "the later core, far from the player, writes last";
    // Once the far core is gone, the near one's value is no longer overwritten and the flag turns
    // true.
    scene.engine.Destroy(*far);
    scene.Step(2);
    EXPECT_TRUE(released());
}

}  // namespace
