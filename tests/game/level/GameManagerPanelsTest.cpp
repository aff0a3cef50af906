/*
 * Presses the level's panel buttons by name and checks the panels, the time scale, the stored
 * profile and the scene that follows. Pausing is the delicate part: the panel opens at once, but
 * the game freezes only after a delay, so resume, a second pause and a restart all have to cancel
 * a freeze that is still pending. Scene changes are asked for by the button and checked after the
 * next step. Messages are cleared by a timer in the same way, without regard to newer ones.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"
#include "game/menu/MainMenuController.h"
#include "services/Services.h"
#include "services/remote/RemoteConfig.h"

namespace {

using game::GameManager;

class PanelsTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    void SetUp() override {
        Load();
        StartPlaying();
    }
    float scale() { return engine.time().scale(); }
};

TEST_F(PanelsTest, PauseFreezesTheGameOnlyAfterItsDelay) {
    manager->BtnAction("pause");
    EXPECT_FALSE(GameManager::isAim(engine));
    EXPECT_TRUE(pausePanel->active());
    EXPECT_EQ(OneShots("Click"), 1u);
    // The freeze must fall between 1.55 s and 1.65 s after the press.
    StepSeconds(1.55f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(scale(), 0.0f);

    manager->BtnAction("resume");
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_TRUE(GameManager::isAim(engine));
    EXPECT_FALSE(pausePanel->active());
}

TEST_F(PanelsTest, AResumeBeforeTheFreezeWithdrawsIt) {
    manager->BtnAction("pause");
    StepSeconds(1.0f);
    manager->BtnAction("resume");
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    manager->BtnAction("pause");
    StepSeconds(1.0f);
    manager->BtnAction("pause");  // a second press starts the delay again
    // Two seconds after the first press its freeze would already have struck; only one second of
    // the second delay has passed. The next 0.7 s bring that to 1.7 s.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
}

// The stored number and the one in memory are separate because they differ after the last level:
// level 1 stores 2 but leaves 0 in memory.
struct NextCase {
    int level;
    int storedLevelNo;
    int levelInMemory;
};

class NextTest : public PanelsTest, public ::testing::WithParamInterface<NextCase> {
protected:
    void SetUp() override {
        // The level has to be chosen before the base SetUp, which loads the scene from these
        // settings.
        setup.levelNo = GetParam().level;
        PanelsTest::SetUp();
    }
};

TEST_P(NextTest, StoresTheNextLevelAndReturnsToTheEpisodeList) {
    // An odd time scale shows that leaving the level restores normal speed.
    engine.time().SetScale(0.3f);
    manager->BtnAction("next");
    EXPECT_EQ(profile.LevelNo(), GetParam().storedLevelNo);
    EXPECT_EQ(GameManager::levelNo(engine), GetParam().levelInMemory);
    EXPECT_TRUE(game::MainMenuController::fromGameplay(engine));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    Step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Levels, NextTest,
                         ::testing::Values(NextCase{0, 1, 1}, NextCase{1, 2, 0}));  // the last level: the menu picks what is next

TEST_F(PanelsTest, HomeAlwaysLeavesAndAsksForAnInterstitialOnlyWithTheRemoteSwitch) {
    manager->BtnAction("home");
    EXPECT_FALSE(engine.log().Contains("Remote Ads"));
    Step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");

    // The first press has left the level, so it is loaded and started again before the remote
    // switch is turned on.
    engine.scenes().Load(kScene);
    Step();
    StartPlaying();
    engine.System<services::Services>().remoteConfig().SetDefaults({{"Home_inter_ad_active_fps_shooting_qx", true}});
    manager->BtnAction("home");
    EXPECT_TRUE(engine.log().Contains("Remote Ads"));
    Step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
}

TEST_F(PanelsTest, RestartReloadsTheLevelAtFullSpeed) {
    // The handle does not keep the manager alive: it turns false when the old level is destroyed,
    // which a plain pointer could not show.
    const engine::Ref<GameManager> before(manager);
    const std::size_t loads = engine.scenes().loadCount();
    manager->BtnAction("pause");
    // Restart comes while the pause's freeze is still pending. The 2 s stepped later go past that
    // delay, so a surviving freeze would show up.
    manager->BtnAction("restart");
    Step();
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), kScene);
    EXPECT_FALSE(before) << "the old level is gone";
    EXPECT_EQ(GameManager::instance.get(), manager);
    StartPlaying();
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "the old pause's freeze went with the old level";
}

TEST_F(PanelsTest, RateButtonsHideTheRatePanel) {
    manager->BtnAction("later");
    EXPECT_FALSE(rateUsPanel->active());
    // Declining stores nothing at all, so the key stays absent and is not written as 0.
    EXPECT_FALSE(profile.store().HasKey(game::keys::Rated));
    rateUsPanel->Activate(true);
    manager->BtnAction("rateus");
    EXPECT_FALSE(rateUsPanel->active());
    EXPECT_EQ(profile.store().GetInt(game::keys::Rated, 0), 1);
}

TEST_F(PanelsTest, AnUnknownButtonOnlyClicks) {
    // Button names are case-sensitive: a capital P does not match "pause", so only the click
    // sounds.
    manager->BtnAction("Pause");
    manager->AddonPanelBtnActions("buy");
    EXPECT_EQ(OneShots("Click"), 2u);
    EXPECT_FALSE(pausePanel->active());
    EXPECT_TRUE(GameManager::isAim(engine));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(PanelsTest, TheAutoFireToggleFollowsAndWritesTheProfile) {
    EXPECT_FALSE(autoShoot->isOn);
    manager->ShootToggle(true);
    EXPECT_EQ(profile.AutoShoot(), 1);
    manager->ShootToggle(false);
    EXPECT_EQ(profile.AutoShoot(), 0);

    profile.SetAutoShoot(1);
    // This direction reads the profile into the toggle, while ShootToggle above writes the
    // profile.
    manager->ChechShootToggle();
    EXPECT_TRUE(autoShoot->isOn);
    profile.SetAutoShoot(2);
    manager->ChechShootToggle();
    EXPECT_FALSE(autoShoot->isOn) << "on exactly when \"AutoShoot\" is 1";
}

TEST_F(PanelsTest, OverlappingMessagesAreBlankedByTheFirstOnesClearing) {
    manager->MessageShowWait("Ammo Added");
    EXPECT_EQ(message->text, "Ammo Added");
    StepSeconds(3.0f);
    manager->MessageShowWait("Health Added");
    EXPECT_EQ(message->text, "Health Added");
    // The total is now 5.1 s after the first message but only 2.1 s after the second, so the first
    // one's timer empties the text. The text object itself stays active.
    StepSeconds(2.1f);
    EXPECT_EQ(message->text, "");
    EXPECT_TRUE(message->object().active());
}

}  // namespace
