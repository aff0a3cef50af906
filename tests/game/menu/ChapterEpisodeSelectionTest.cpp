/*
 * Drives the menu's chapter and episode selection panels and compares what they show with what the
 * profile holds. The scene base class builds the menu in code; a test writes progress into the
 * profile, opens a panel through the same button actions a tap would call, steps frames where the
 * panel animates, and then reads locks, labels, bars and stars. Progress is written before a panel
 * is opened, or the panel is left and entered again, so that it shows the new values. Later tests
 * start an episode or grant one by rewarded video, and check the loading screen, the analytics
 * events and the stored progress.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/SceneLoad.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/menu/ChapterSelectionController.h"
#include "game/menu/EpisodeSelectionController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/SupportMenuScene.h"
#include "game/startup/LoadingLevelController.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/remote/RemoteConfig.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using menu_test::MenuScene;

// Inheriting the scene next to the gtest fixture lets test bodies use its panels, profile and
// stepping helpers as their own members, with a new engine for each test.
class SelectionTest : public ::testing::Test, public MenuScene {
protected:
    // The claim time has to be in the profile before Load, because Load builds the controllers and
    // runs their first frame.
    SelectionTest() {
        ClaimedAgo(1h);
        Load();
    }
    void OpenChapters() { menu->MainMenuBtnAction("chapter"); }
    // The chapter is picked first and the panel switched second, since the pick decides which
    // group of episodes the panel shows. It does not need the chapter panel to be open.
    void OpenEpisodes(int chapter) {
        chapters->ChapterBtnAction(chapter);
        menu->ChapterSelectionBtnAction("chapter");
    }
    // Per episode: 'o' open with its stars as a digit after it, 'm' locked with the marker,
    // 'x' locked.
    std::string Episodes(int chapter) const {
        // The lock decides whether an episode counts as open; button and star frame must then
        // agree with it. For example "o2o0mxx" means two open episodes, the first with two stars,
        // then the marked one and two plain locked ones.
        const menu_test::EpisodeParts& p = episodeParts[chapter];
        std::string shown;
        for (std::size_t j = 0; j < p.buttons.size(); ++j) {
            const bool open = !p.locks[j]->active();
            EXPECT_EQ(p.buttons[j]->interactable, open) << j;
            EXPECT_EQ(p.starRows[j]->parent()->active(), open) << j;
            if (open) {
                int stars = 0;
                // A rating is the number of active star objects in the row, so it lies between 0
                // and 3.
                for (std::size_t s = 0; s < p.starRows[j]->childCount(); ++s) stars += p.starRows[j]->child(s).active();
                shown += "o" + std::to_string(stars);
            } else {
                // The second chapter is built without markers, so the list must be tested for
                // emptiness before it is indexed.
                shown += !p.markers.empty() && p.markers[j]->active() ? "m" : "x";
            }
        }
        return shown;
    }
};

// ---------------------------------------------------------------- chapters

TEST_F(SelectionTest, AFreshChapterOneOpensAfterAFrameAndChapterTwoStaysLocked) {
    OpenChapters();
    EXPECT_FALSE(profile.store().HasKey("ChapterUnlocked")) << "the panel stores nothing";
    EXPECT_EQ(chapterLabels[0]->text, "00%");
    EXPECT_FLOAT_EQ(chapterBars[0]->fillAmount(), 0.0f);
    EXPECT_TRUE(chapterLocks[1]->active());
    EXPECT_FALSE(chapterLabels[1]->object().parent()->active()) << "a locked chapter hides its label frame";
    EXPECT_FALSE(chapterButtons[1]->interactable);
    EXPECT_FALSE(chapterButtons[0]->interactable);
    // Opening the panel leaves even the first chapter's button off; it comes on in the frames that
    // follow, once the bar has reached its share, which is zero here.
    Step(2);
    EXPECT_TRUE(chapterButtons[0]->interactable);
    EXPECT_FALSE(chapterLocks[0]->active());
    EXPECT_EQ(chapterLabels[0]->text, "00%");
}

// The first chapter's last episode stores 2 open chapters; the panel opens the second
// one and keeps the stored value, however often it is shown.
TEST_F(SelectionTest, TheStoredChapterCountOpensTheSecondChapterAndIsNeverLowered) {
    profile.SetChapterUnlocked(2);
    profile.SetLevelsUnlocked(1, 4);
    // The second pass shows that entering the panel again neither lowers the stored count nor
    // closes the chapter.
    for (int entry = 0; entry < 2; ++entry) {
        OpenChapters();
        StepSeconds(0.5f);
        EXPECT_EQ(profile.ChapterUnlocked(), 2);
        EXPECT_FALSE(chapterLocks[1]->active());
        EXPECT_TRUE(chapterLabels[1]->object().parent()->active());
        EXPECT_TRUE(chapterButtons[1]->interactable);
        // Four unlocked episodes mean three completed ones, the fourth being the one to play next:
        // (4 - 1) / 10 is 30%.
        EXPECT_EQ(chapterLabels[1]->text, "30%");
        menu->BackBtnAction();
    }
    OpenChapters();
    OpenEpisodes(1);
    EXPECT_EQ(Episodes(1), "o0o0o0o0xxxxxx");
}

// A stored count below one (a damaged or hand-edited profile) still leaves the first
// chapter to play.
TEST_F(SelectionTest, TheFirstChapterIsOpenWhateverTheStoredCount) {
    profile.SetChapterUnlocked(0);
    OpenChapters();
    Step(2);
    EXPECT_FALSE(chapterLocks[0]->active());
    EXPECT_TRUE(chapterButtons[0]->interactable);
    EXPECT_TRUE(chapterLocks[1]->active());
    // The panel copes with the bad count when it displays, and does not write a corrected one
    // back.
    EXPECT_EQ(profile.ChapterUnlocked(), 0);
}

// With three episodes unlocked the share is (3 - 1) / 5 = 0.4, so the bar needs about 0.4 s. At
// 0.2 s it is halfway and the button still waits; at 0.5 s it has stopped exactly on the share.
TEST_F(SelectionTest, TheBarClimbsToTheOpenShareAtOneBarPerSecond) {
    profile.SetLevelsUnlocked(0, 3);
    OpenChapters();
    StepSeconds(0.2f);
    EXPECT_FALSE(chapterButtons[0]->interactable);
    EXPECT_GT(chapterBars[0]->fillAmount(), 0.1f);
    EXPECT_LT(chapterBars[0]->fillAmount(), 0.3f);
    StepSeconds(0.3f);
    EXPECT_TRUE(chapterButtons[0]->interactable);
    EXPECT_FLOAT_EQ(chapterBars[0]->fillAmount(), 0.4f);
    EXPECT_EQ(chapterLabels[0]->text, "40%");
}

// The text function is static, so no scene is needed. Truncating keeps 0.999 at "99%", so that
// "100%" is left for a full share.
TEST(ChapterPercentTest, TruncatesToAtLeastTwoDigits) {
    EXPECT_EQ(ChapterSelectionController::PercentText(0.05f), "05%");
    EXPECT_EQ(ChapterSelectionController::PercentText(0.4f), "40%");
    EXPECT_EQ(ChapterSelectionController::PercentText(0.999f), "99%");
    EXPECT_EQ(ChapterSelectionController::PercentText(1.0f), "100%");
}

TEST_F(SelectionTest, TheChapterTwoWarningGoesAfterRealTimeAndWithThePanel) {
    OpenChapters();
    // A scale of zero stops game time, so the warning can only run out here if it counts real
    // time.
    engine.time().SetScale(0);
    chapters->Enable_Mode_2_Warning_Panel();
    EXPECT_TRUE(warning->active());
    EXPECT_FALSE(upperBar->active());
    StepSeconds(1.45f);
    EXPECT_FALSE(warning->active()) << "real time runs while the game is frozen";
    EXPECT_TRUE(upperBar->active());

    chapters->Enable_Mode_2_Warning_Panel();
    menu->BackBtnAction();  // leaving cuts the warning short
    EXPECT_FALSE(warning->active());
    EXPECT_TRUE(upperBar->active()) << "the top bar must not stay hidden";
}

// ---------------------------------------------------------------- episodes

TEST_F(SelectionTest, EpisodesShowLocksTheMarkerAndStars) {
    OpenChapters();
    OpenEpisodes(0);
    EXPECT_TRUE(episodeParts[0].group->active());
    EXPECT_FALSE(episodeParts[1].group->active());
    // A fresh profile has one episode unlocked: the first is open, the marker sits on the next
    // one, and the rest are plainly locked.
    EXPECT_EQ(Episodes(0), "o0mxxx");

    profile.SetStars(0, 0, 2);
    profile.SetLevelsUnlocked(0, 2);
    menu->BackBtnAction();
    OpenEpisodes(0);
    EXPECT_EQ(Episodes(0), "o2o0mxx");

    // The count may run one past the chapter's five episodes. All five are then open and no lock
    // is left to carry the marker.
    profile.SetLevelsUnlocked(0, 6);  // the last episode completed
    menu->BackBtnAction();
    OpenEpisodes(0);
    EXPECT_EQ(Episodes(0), "o2o0o0o0o0");
}

// Two of ten episodes are open and the third shows a plain lock, where the first chapter would
// show the marker. The three stars belong to episode index 1.
TEST_F(SelectionTest, TheSecondChapterHasNoMarker) {
    profile.SetLevelsUnlocked(1, 2);
    profile.SetStars(1, 1, 3);
    OpenEpisodes(1);
    EXPECT_TRUE(episodeParts[1].group->active());
    EXPECT_FALSE(episodeParts[0].group->active());
    EXPECT_EQ(Episodes(1), "o0o3xxxxxxxx");
}

TEST_F(SelectionTest, AnEpisodeStartsItsChaptersSceneBehindTheLoadingScreen) {
    profile.SetLevelsUnlocked(0, 5);
    OpenEpisodes(0);
    // Episode numbers count from zero, so 3 is the fourth episode, and the same number goes into
    // the profile and the analytics event.
    episodes->EpisodeSelect(3);
    EXPECT_EQ(profile.LevelNo(), 3);
    EXPECT_TRUE(loadingImage->active());
    // This is an assertion that ends the test, because the next line follows the pointer.
    ASSERT_NE(loading->operations(), nullptr);
    EXPECT_EQ(loading->operations()->sceneName(), "GameplayChapter01");
    const services::AnalyticsEvent* event = FindEvent("level selection");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->parameter->name, "level no.");
    EXPECT_EQ(event->numberValue(), 3);
    EXPECT_FALSE(engine.log().Contains("Remote Ads")) << "the switch is off";
}

// The call goes straight to the controller, past the button that is switched off, so the refusal
// must come from the controller itself. Level number, loading screen and analytics all stay
// untouched.
TEST_F(SelectionTest, ALockedEpisodeDoesNotStart) {
    OpenEpisodes(0);
    episodes->EpisodeSelect(2);
    EXPECT_EQ(profile.LevelNo(), 0);
    EXPECT_FALSE(loadingImage->active());
    EXPECT_EQ(FindEvent("level selection"), nullptr);
}

TEST_F(SelectionTest, TheRemoteSwitchAddsAnInterstitialAfterTheHandOver) {
    // The switch must be set before the episode is chosen, as the choice is what consults it.
    engine.System<services::Services>().remoteConfig().SetDefaults({{"Select_episode_inter_ad_active_fps_shooting_qx", true}});
    profile.SetLevelsUnlocked(1, 4);
    OpenEpisodes(1);
    episodes->EpisodeSelect(3);
    EXPECT_TRUE(engine.log().Contains("Remote Ads"));
    EXPECT_EQ(loading->operations()->sceneName(), "GameplayChapter02");
}

TEST_F(SelectionTest, AWatchedVideoOpensOneEpisodePerRequestAndNeverPastTheLast) {
    {
        // The inner block ends the construction scope before the panel is used.
        engine::Engine::ConstructionScope scope(engine);
        engine.CreateObject("Ads").Add<AdsManager>();  // takes requests; shows nothing without its asset
    }
    OpenEpisodes(0);
    episodes->rewardepisode();
    EXPECT_EQ(profile.LevelsUnlocked(0), 1) << "a reward nobody asked for opens nothing";

    // One request pays for one reward: the first call raises the count from 1 to 2 and uses the
    // request up, so the second call changes nothing.
    episodes->RequestRewardedEpisode();
    episodes->rewardepisode();
    episodes->rewardepisode();
    EXPECT_EQ(profile.LevelsUnlocked(0), 2);
    EXPECT_EQ(Episodes(0), "o0o0mxx") << "the marker moves on at once";

    // With all five episodes open the request is turned down at once, so the reward that follows
    // has nothing to act on.
    profile.SetLevelsUnlocked(0, 5);
    episodes->RequestRewardedEpisode();
    EXPECT_FALSE(episodes->rewardRequested()) << "nothing left to open";
    episodes->rewardepisode();
    EXPECT_EQ(profile.LevelsUnlocked(0), 5);
}

// No ads object is created here, so the request is not kept and the reward call leaves the count
// at 1.
TEST_F(SelectionTest, WithoutAFacadeNoVideoIsAskedFor) {
    OpenEpisodes(0);
    episodes->RequestRewardedEpisode();
    episodes->rewardepisode();
    EXPECT_EQ(profile.LevelsUnlocked(0), 1);
}

}  // namespace
}  // namespace game
