#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/NavAgent.h"
#include "game/enemies/SupportEnemyScene.h"

namespace {

using enemy_test::EnemyScene;

// The shipped player (its shape, origin and colliders) standing still where an enemy of
// each kind sees it, in that enemy's fixture scene: every kind must hurt it within a few
// of its bursts, or a level of them is no fight.
struct StandingCase {
    const char* name;
    const char* fixture;
    glm::vec3 stand;
    float seconds;
};

void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.name; }

class StandingPlayerTest : public ::testing::TestWithParam<StandingCase> {};

TEST_P(StandingPlayerTest, LosesHealthWithinAFewBursts) {
    EnemyScene scene(GetParam().fixture);
    // The bomber's range holds it in place for its own tests; here it rolls as shipped.
    if (std::string(GetParam().fixture) == "BomberRange") scene.Get<engine::NavAgent>("SuicideBomber").speed = 4;
    scene.MovePlayerTo(GetParam().stand);
    scene.StepGameSeconds(GetParam().seconds);
    EXPECT_LT(scene.playerHealth().health(), 100);
}

// Drones fire every 2 to 4 s, a robot's stop fires after 2.5 s and lasts 5, turrets burst
// every 3 to 5 s (the first 1 to 2 s after a release), the dissolving soldier every 2 to
// 3 s while visible, the cover soldier in bursts from its cover.
INSTANTIATE_TEST_SUITE_P(EnemyKinds, StandingPlayerTest,
                         ::testing::Values(StandingCase{"DroneClosingIn", "DroneRange", {0, 0, 9}, 10},
                                           StandingCase{"DroneHoldingItsAttackDistance", "DroneRange", {0, 0, 14}, 10},
                                           StandingCase{"BigRobot", "RobotRange", {0, 0, 20}, 9},
                                           StandingCase{"TurretsUnderTheirCore", "TurretRange", {0, 0, 16}, 12},
                                           StandingCase{"TurretOfItsOwn", "TurretRange", {8, 0, 0}, 15},
                                           StandingCase{"DissolvingSoldier", "InvisibleRange", {0, 0, 4}, 10},
                                           StandingCase{"CoverSoldier", "CoverRange", {0, 0, 0}, 10},
                                           StandingCase{"RollingBomber", "BomberRange", {0, 0, 0}, 10}),
                         [](const ::testing::TestParamInfo<StandingCase>& info) { return std::string(info.param.name); });

}  // namespace
