/*
 * Checks what the level manager sets up from the chosen chapter, level, character and gun. Tests
 * that need other values change setup or the profile before Load, because the level is built from
 * them there. Some results are read straight after Load, while others need a frame or a stretch of
 * game time first. The parameterised suites cover starting supplies, environments, the alert
 * overlay and level indexes with no entry in the scene, for which the manager logs a line and the
 * level still runs to its results.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/Image.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectivePanelController.h"
#include "game/level/SupportLevelScene.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/AmmoDisplay.h"
#include "kit/hud/HealthBar.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsEvent.h"

namespace {

using game::GameManager;

// Has no SetUp, so each test calls Load itself once its choices are in place.
class LevelSetUpTest : public ::testing::Test, protected level_test::LevelScene {};

TEST_F(LevelSetUpTest, PlacesTheSelectedCharacterInTheChosenLevel) {
    // Index 1 for both choices means that a set-up which ignored them and took the first entry
    // would fail the checks below.
    setup.levelNo = 1;
    setup.selectedPlayer = 1;
    Load();
    Step();

    EXPECT_EQ(GameManager::instance.get(), manager);
    EXPECT_EQ(GameManager::levelNo(engine), 1);
    level_test::Character& chosen = player();
    EXPECT_TRUE(chosen.object->active());
    EXPECT_FALSE(characters[0].object->active()) << "set-up deactivates none and activates only the chosen one";
    EXPECT_EQ(manager->currentPlayer.get(), chosen.object);
    EXPECT_EQ(camera->target.get(), chosen.motor);
    EXPECT_EQ(ammoDisplay->motor.get(), chosen.motor);
    EXPECT_EQ(healthBar->target.get(), chosen.object);

    EXPECT_FALSE(levels->child(0).active());
    EXPECT_TRUE(levels->child(1).active());
    const engine::Transform& start = playerPosition->child(1).transform();
    EXPECT_EQ(chosen.object->transform().position(), start.position());
    // The dot product of two equal unit quaternions is 1; the tolerance absorbs rounding.
    EXPECT_NEAR(glm::dot(chosen.object->transform().rotation(), start.rotation()), 1.0f, 1e-5f);
}

TEST_F(LevelSetUpTest, FirstFrameResetsTheReviveOfferShowsTheObjectiveAndLogsTheLevel) {
    setup.levelNo = 1;
    // A stored 1 is what a revive offer leaves behind. Unless the first frame sets it back to 0,
    // the player's first zero health in this level would count as the second.
    profile.SetRevieve(1);
    Load();
    EXPECT_FALSE(objectivePanel->active()) << "the objective waits for the first frame";
    Step();

    EXPECT_EQ(profile.Revieve(), 0);
    EXPECT_TRUE(objectivePanel->active());
    EXPECT_FALSE(GameManager::isAim(engine));
    const services::AnalyticsEvent* event = FindEvent(std::string(services::AnalyticsClient::kLevelUpEvent));
    // Stops the test on a null event, since the next checks dereference it.
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->parameter->name, services::AnalyticsClient::kLevelParameter);
    EXPECT_EQ(event->numberValue(), 1);
}

TEST_F(LevelSetUpTest, TakesTheSelectedGunThreeQuartersOfASecondOfGameTimeIn) {
    setup.selectedGun = 2;
    Load();          // the weapon routine starts as the scene is enabled, 1/60 s in
    StartPlaying();  // the objective freezes game time meanwhile
    // The routine starts 1/60 s in and waits 0.75 s, so the gun is due at about 0.767 s. The
    // readings at 0.74 and 0.78 s lie on either side of that.
    StepUntilGameTime(0.74f);
    EXPECT_EQ(player().motor->weapon(), nullptr);
    StepUntilGameTime(0.78f);
    EXPECT_EQ(player().motor->weapon(), player().weapons[2]) << "\"SelectedGun\" 2 is weapon number 3";
}

// One starting profile and the counts expected after Load. When hasGrenades is false nothing is
// stored beforehand and the three starting numbers are ignored.
struct SupplyStart {
    bool hasGrenades;
    int grenades, refills, kits;
    int expectGrenades, expectRefills, expectKits;
};

class FirstLevelSuppliesTest : public LevelSetUpTest, public ::testing::WithParamInterface<SupplyStart> {};

TEST_P(FirstLevelSuppliesTest, OnlyTheFirstLevelEverStoresTheStartingSupplies) {
    const SupplyStart& c = GetParam();
    if (c.hasGrenades) {
        profile.SetGrenades(c.grenades);
        profile.SetAmmoRefill(c.refills);
        profile.SetHealthKits(c.kits);
    }
    Load();
    EXPECT_EQ(profile.Grenades(), c.expectGrenades);
    EXPECT_EQ(profile.AmmoRefill(), c.expectRefills);
    EXPECT_EQ(profile.HealthKits(), c.expectKits);
}

// A profile with nothing stored receives 3 grenades, 2 refills and 2 kits. Stored counts are kept
// as they are: 0, 5, 1 stays 0, 5, 1 and is not topped up to 3, 2, 2.
INSTANTIATE_TEST_SUITE_P(Profiles, FirstLevelSuppliesTest,
                         ::testing::Values(SupplyStart{false, 0, 0, 0, 3, 2, 2},
                                           SupplyStart{true, 0, 5, 1, 0, 5, 1},  // a stored 0 counts as present
                                           SupplyStart{true, 7, 0, 0, 7, 0, 0}));

struct EnvironmentCase {
    int chapter, level;
    bool first, second, rain;
};

class EnvironmentTest : public LevelSetUpTest, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(EnvironmentTest, FirstChapterSwitchesToTheSecondEnvironmentFromLevelThree) {
    const EnvironmentCase& c = GetParam();
    setup.chapter = c.chapter;
    setup.levelNo = c.level;
    // Six entries in each list cover indexes 0 to 5, up to the highest level in the cases.
    setup.routePoints.assign(6, 3);
    setup.timeForStar3.assign(6, 60);
    Load();
    EXPECT_EQ(environments[0]->active(), c.first);
    EXPECT_EQ(environments[1]->active(), c.second);
    EXPECT_EQ(rain->active(), c.rain);
}

// Levels 2 and 3 lie on either side of the switch: at index 2 the first environment and the rain
// are active, at index 3 only the second environment is.
INSTANTIATE_TEST_SUITE_P(Levels, EnvironmentTest,
                         ::testing::Values(EnvironmentCase{0, 0, true, false, true}, EnvironmentCase{0, 2, true, false, true},
                                           EnvironmentCase{0, 3, false, true, false}, EnvironmentCase{0, 5, false, true, false},
                                           // the second chapter leaves the scene as it is
                                           EnvironmentCase{1, 4, true, true, true}));

struct AlertCase {
    int chapter, level;
    bool shown;
};

class AlertTest : public LevelSetUpTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTest, TheAlertOverlayBelongsToOneLevelOfTheSecondChapter) {
    setup.chapter = GetParam().chapter;
    setup.levelNo = GetParam().level;
    // Nine entries are needed because the cases go up to level index 8.
    setup.routePoints.assign(9, 3);
    setup.timeForStar3.assign(9, 60);
    Load();
    Step();
    EXPECT_EQ(alert->object().active(), GetParam().shown);
}

// The second and third rows each change one value of the first, level 8 to 7 and chapter 1 to 0,
// which shows that the overlay needs both to match.
INSTANTIATE_TEST_SUITE_P(Levels, AlertTest,
                         ::testing::Values(AlertCase{1, 8, true}, AlertCase{1, 7, false}, AlertCase{0, 8, false}));

TEST_F(LevelSetUpTest, LevelMusicPlaysOnlyWhenMusicIsOne) {
    Load();
    EXPECT_EQ(Plays("LevelMusic"), 1u);

    // A fresh scene is needed because the first has already played its music. The value 2 shows
    // that the setting is compared with exactly 1, not merely tested for being non-zero.
    LevelScene silent;
    silent.profile.SetMusic(2);
    silent.Load();
    EXPECT_EQ(silent.Plays("LevelMusic"), 0u);
}

TEST_F(LevelSetUpTest, PlayTimeRunsOnScaledTimeAndStopsWhileFrozen) {
    Load();
    StartPlaying();
    const float before = manager->playTime();
    StepSeconds(1.0f);
    const float typed = manager->playTime();
    EXPECT_NEAR(typed - before, 1.0f, 0.02f);
    engine.time().SetScale(0);
    StepSeconds(2.0f);
    EXPECT_NEAR(manager->playTime(), typed, 0.02f) << "a freeze stops the clock";
    // Two seconds at half speed add 2 * 0.5 = 1 s to the reading taken before the freeze.
    engine.time().SetScale(0.5f);
    StepSeconds(2.0f);
    EXPECT_NEAR(manager->playTime(), typed + 1.0f, 0.05f);
}

TEST_F(LevelSetUpTest, TheCameraFacesTheWayOfTheLevelStart) {
    setup.levelNo = 1;
    Load();
    Step(3);
    // The camera turns its view from the base that the level sets; with no look input
    // its view faces the start point's way.
    const glm::vec3 facing = playerPosition->child(1).transform().forward();
    const glm::vec3 view = camera->viewRotation() * glm::vec3(0, 0, 1);
    // The height part of the view is dropped before normalising, so the camera's pitch does not
    // matter. For unit vectors a dot product above 0.99 means an angle of less than about 8
    // degrees.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(view.x, 0, view.z)), facing), 0.99f);
}

struct BadIndexCase {
    int levelNo;
    const char* logged;
};

class BadIndexTest : public LevelSetUpTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(BadIndexTest, ALevelWithoutSceneEntriesIsRefusedWithALogLineAndKeepsRunning) {
    setup.levelNo = GetParam().levelNo;
    Load();
    Step();
    EXPECT_TRUE(engine.log().Contains(GetParam().logged));
    // These calls go through the kill count, the route, the in-position sound and completion while
    // the level index matches no scene entry. Control has to get past all of them for the results
    // panel to appear.
    objective->OK();
    manager->TotalEnemies = 1;
    manager->CountDeadEnemies();
    manager->UpdateWaypoints();
    manager->PlayInPositionClip();
    manager->LevelComplete();
    StepSeconds(10.0f);
    EXPECT_TRUE(completePanel->active()) << "the results still run";
}

// The two indexes cover both ends of the range, one past the last level and one below zero.
INSTANTIATE_TEST_SUITE_P(Scenes, BadIndexTest,
                         ::testing::Values(BadIndexCase{5, "no level 5 under Levels"},
                                           BadIndexCase{-1, "no level -1 under Levels"}));

TEST_F(LevelSetUpTest, ACharacterIndexWithoutACharacterIsRefused) {
    setup.selectedPlayer = 4;
    Load();
    Step();
    EXPECT_TRUE(engine.log().Contains("no character 4 in Players"));
    // With no current player, the health, ammunition and grenade calls below have no character to
    // act on and must still return. Declining the revive must then still lead to the fail panel.
    EXPECT_FALSE(manager->currentPlayer);
    objective->OK();
    manager->ReFillHealth();
    manager->ReFillAmmo();
    manager->Grenade();
    manager->Nothanks();
    StepSeconds(4.0f);
    EXPECT_TRUE(failPanel->active());
}

}  // namespace
