#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/menu/MainMenuController.h"
#include "game/profile/PlayerProfile.h"
#include "services/Services.h"
#include "services/core/AdScreen.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/JsonlAnalytics.h"
#include "support/ScreenTaps.h"
#include "support/TempFolder.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// The shipped start-up and menu scenes driven by taps, as a player's thumb would: consent,
// the daily reward, play, the first chapter, the first episode, the loading screen and
// continue. A stand-in takes the first gameplay scene's name, so the tests end at the hand-off.
class MenuTapThroughTest : public ::testing::Test {
protected:
    // Every primary video loads and pays, so a rewarded flow does not fall back to the
    // second network, which pays through another path.
    explicit MenuTapThroughTest(const std::filesystem::path& content = kContent) {
        app::GameSetupOptions options;
        options.contentDir = content;
        options.headless = true;
        options.serviceOverrides = {"primary.loadSuccessRate=1"};
        EXPECT_EQ(app::SetUpGame(engine, options), "");
        engine.scenes().Register("GameplayChapter01", [](engine::Engine& e) { e.CreateObject("StandInLevel"); });
    }
    // A later run: consent given, today's reward claimed, the menu reached through the
    // start-up scene so that the ads facade exists.
    void StartInTheMenu() {
        profile.SetPrivacyChecked(1);
        profile.SetsysString(game::claim_time::Encode(engine.clock().UtcNow()));
        engine.scenes().Load("StartUp");
        Run(7.0);
        ASSERT_EQ(engine.scenes().activeSceneName(), "MainMenu");
    }
    void Run(double seconds) { test_support::Frames(engine, seconds); }
    void WatchAnyAd() { test_support::WatchAnyAd(engine); }
    void Tap(const std::string& path) {
        const engine::TapResult result = test_support::TapWhenFree(engine, path);
        EXPECT_EQ(result.outcome, engine::TapOutcome::Pressed) << result.Describe();
    }
    bool Shown(const std::string& path) { return engine.FindByPath(path) != nullptr; }
    bool Logged(const std::string& event) {
        for (const auto& e : engine.System<services::Services>().localAnalytics().events())
            if (e.name == event) return true;
        return false;
    }

    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};
};

TEST_F(MenuTapThroughTest, FromConsentToTheFirstLevel) {
    engine.scenes().Load("StartUp");
    Run(1.0);
    ASSERT_TRUE(Shown("StartUpCanvas/PrivacyPanel"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "StartUp");
    Tap("StartUpCanvas/PrivacyPanel/AcceptButton");
    EXPECT_TRUE(Shown("StartUpCanvas/LoadingScreen"));
    Run(6.7);
    ASSERT_EQ(engine.scenes().activeSceneName(), "MainMenu");

    // A first run: the daily reward lies over home, and the welcome cash is shown.
    Run(0.5);
    ASSERT_TRUE(Shown("MenuCanvas/DailyRewardPanel"));
    EXPECT_EQ(engine.FindByPath("MenuCanvas/UpperBar/CashPill/Cash")->Get<engine::Text>()->text, "50");
    Tap("MenuCanvas/DailyRewardPanel/Day1");
    Tap("MenuCanvas/DailyRewardPanel/CongratulationsPanel/OkButton");
    EXPECT_FALSE(Shown("MenuCanvas/DailyRewardPanel"));
    EXPECT_EQ(engine.FindByPath("MenuCanvas/UpperBar/CashPill/Cash")->Get<engine::Text>()->text, "150");

    Tap("MenuCanvas/MainMenuPanel/PlayButton");
    EXPECT_TRUE(Logged("start_btn_click"));
    Run(2.0);  // the interstitial's break overlay covers the screen for a moment
    ASSERT_TRUE(Shown("MenuCanvas/ChapterSelectionPanel"));
    Tap("MenuCanvas/ChapterSelectionPanel/Chapter1");
    EXPECT_TRUE(Logged("mode selection"));
    ASSERT_TRUE(Shown("MenuCanvas/EpisodeSelectionPanel/Chapter1Episodes"));

    Tap("MenuCanvas/EpisodeSelectionPanel/Chapter1Episodes/Episode1");
    EXPECT_TRUE(Logged("level selection"));
    EXPECT_TRUE(Shown("LevelLoadingCanvas/LoadingImage"));
    for (int i = 0; i < 2000 && !Shown("LevelLoadingCanvas/LoadingImage/TapToContinue"); ++i) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the stand-in loads on a worker
    }
    Run(2.0);  // the remote switch asks for an interstitial as the level starts loading
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu") << "held until continue";
    Tap("LevelLoadingCanvas/LoadingImage/TapToContinue");
    EXPECT_EQ(engine.scenes().activeSceneName(), "GameplayChapter01");
    EXPECT_TRUE(Shown("StandInLevel"));
    EXPECT_EQ(profile.Chapter(), 0);
    EXPECT_EQ(profile.LevelNo(), 0);
    EXPECT_EQ(profile.TotalCash(), 150);
}

// The video offers reach their grants through the scene's reward events.
TEST_F(MenuTapThroughTest, WatchedVideosUnlockAGunAndAnEpisode) {
    StartInTheMenu();
    Tap("MenuCanvas/MainMenuPanel/GunsButton");
    Tap("MenuCanvas/GunsSelectionPanel/GunButton2");
    Tap("MenuCanvas/GunsSelectionPanel/WatchAdButton");
    Run(15.0);  // the overlay, then the video to its end
    EXPECT_TRUE(profile.IsGunOwned(1));
    EXPECT_EQ(profile.SelectedGun(), 1);
    ASSERT_TRUE(Shown("MenuCanvas/GunDialogs/UnlockedPanel"));
    Tap("MenuCanvas/GunDialogs/UnlockedPanel/GreatButton");
    EXPECT_FALSE(Shown("MenuCanvas/GunDialogs/UnlockedPanel"));

    Tap("MenuCanvas/GunsSelectionPanel/SelectButton");
    Run(1.0);
    Tap("MenuCanvas/ChapterSelectionPanel/Chapter1");
    Tap("MenuCanvas/EpisodeSelectionPanel/Chapter1Episodes/Episode2/Lock/Marker");
    Run(15.0);
    EXPECT_EQ(profile.LevelsUnlocked(0), 2);
    EXPECT_FALSE(Shown("MenuCanvas/EpisodeSelectionPanel/Chapter1Episodes/Episode2/Lock"));
    EXPECT_TRUE(Shown("MenuCanvas/EpisodeSelectionPanel/Chapter1Episodes/Episode3/Lock/Marker"));
}

// The second chapter's scene is not content yet: back from a level of it (as "next"
// leaves one), its first episode logs the missing scene and gives the menu back.
// The shipped content without the second chapter's scene, as an install missing a file.
class MenuWithoutChapterTwoTest : public MenuTapThroughTest {
protected:
    MenuWithoutChapterTwoTest() : MenuTapThroughTest(ContentWithoutChapterTwo()) {}
    static std::filesystem::path ContentWithoutChapterTwo() {
        static const testing_support::TempFolder folder;
        const std::filesystem::path copy = folder.path() / "content";
        if (!std::filesystem::exists(copy)) {
            std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
            std::filesystem::remove(copy / "scenes" / "GameplayChapter02.json");
        }
        return copy;
    }
};

TEST_F(MenuWithoutChapterTwoTest, AMissingLevelSceneLeavesTheMenuUsable) {
    profile.SetChapter(1);
    game::MainMenuController::fromGameplay(engine) = true;
    StartInTheMenu();
    ASSERT_TRUE(Shown("MenuCanvas/EpisodeSelectionPanel/Chapter2Episodes"));
    Tap("MenuCanvas/EpisodeSelectionPanel/Chapter2Episodes/Episode1");
    Run(0.5);
    EXPECT_TRUE(engine.log().Contains("there is no scene \"GameplayChapter02\""));
    EXPECT_FALSE(Shown("LevelLoadingCanvas/LoadingImage"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
    Tap("MenuCanvas/EpisodeSelectionPanel/BackButton");
    EXPECT_TRUE(Shown("MenuCanvas/ChapterSelectionPanel"));
}

}  // namespace
