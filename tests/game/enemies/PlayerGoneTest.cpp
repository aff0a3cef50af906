#include <gtest/gtest.h>

#include "game/enemies/SupportEnemyScene.h"

namespace {

using enemy_test::EnemyScene;

// Declining the revive offer removes the player while every enemy and prop of the level
// still holds it as its target. Each of them must go on skipping its logic, not reach for
// the removed object (the sanitizer build turns such a reach into a failure here).
class PlayerGoneTest : public testing::TestWithParam<const char*> {};

TEST_P(PlayerGoneTest, EnemiesAndPropsCarryOnWithoutThePlayer) {
    EnemyScene scene{GetParam()};
    // Stir everything up first: hit every shootable enemy so the ones that chase do.
    for (engine::SceneObject* enemy : scene.engine.FindAllByTag("Enemy")) enemy_test::Shoot(*enemy, 1);
    scene.StepGameSeconds(3);
    scene.engine.Destroy(scene.player());
    scene.StepGameSeconds(12);
    EXPECT_EQ(scene.engine.FindByTag("Player"), nullptr);
    // A missed shot still ends after its lifetime, so nothing is left in the air.
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlayerGoneTest,
                         testing::Values("DroneRange", "RobotRange", "BomberRange", "MineField", "InvisibleRange", "TurretRange",
                                         "BarrierRange", "CoverRange", "BulletRange", "PropsRange"));

}  // namespace
