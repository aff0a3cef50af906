/*
 * Checks the main menu controller as the hub between the panels: what is on top after loading,
 * where each button leads, and how back and the store overlay return. Further tests cover the
 * sound and music switches, cash labels, links, quitting, the loading overlay and ads behind a
 * remote switch. Settings and claim times are put into the profile before Load, which turns them
 * into the first view; after that the tests call the controller's button methods. The flag for
 * coming from gameplay and the panel number are reached through the engine, so they can be set
 * before the menu loads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/SupportMenuScene.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/remote/RemoteConfig.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using menu_test::MenuScene;

class MainMenuTest : public ::testing::Test, public MenuScene {
protected:
    MainMenuTest() { ClaimedAgo(1h); }  // no daily reward in the way unless a test wants one
    bool Live(const engine::SceneObject* o) const { return o->live(); }
    // The one home model shown, or -1.
    int ShownModel() const {
        // Two or more active models give -2, which is neither a valid index nor the -1 for none,
        // so such a state fails every comparison.
        int shown = -1;
        for (std::size_t i = 0; i < homeModels.size(); ++i) {
            if (!homeModels[i]->active()) continue;
            if (shown != -1) return -2;
            shown = static_cast<int>(i);
        }
        return shown;
    }
};

TEST_F(MainMenuTest, APlainEntryShowsHomeWithTheSelectedCharacterAndTheSettings) {
    profile.SetSelectedPlayer(2);
    profile.SetTotalCash(1234);
    profile.SetMusic(0);
    // A panel number left from an earlier visit must not survive. Load puts it back to 1, the
    // value for home.
    MainMenuController::panel_no(engine) = 4;
    Load();
    EXPECT_TRUE(home->active());
    EXPECT_FALSE(dailyPanel->active());
    EXPECT_FALSE(episodePanel->active());
    EXPECT_EQ(ShownModel(), 2);
    EXPECT_EQ(MainMenuController::instance.get(), menu);
    EXPECT_EQ(MainMenuController::panel_no(engine), 1);
    for (const engine::Text* label : cashLabels) EXPECT_EQ(label->text, "1234");
    // In both indicator pairs index 1 is the mark for on and index 0 the mark for off. Sound was
    // not touched, so this also checks that it is on by default.
    EXPECT_TRUE(soundIndicators[1]->active());
    EXPECT_FALSE(soundIndicators[0]->active());
    EXPECT_TRUE(musicIndicators[0]->active()) << "music is off";
    EXPECT_FALSE(musicIndicators[1]->active());
    // With music off before Load the track must not be started at all, not even started and then
    // stopped.
    EXPECT_EQ(audio().Count(engine::AudioEventKind::Play, "MenuMusic"), 0u);
}

// The daily reward opens on a first run and once more than 23 hours have passed since the
// last claim, measured on the device's wall clock.
struct DueCase {
    const char* name;
    bool stored;
    // Age of the stored claim when the menu loads. A negative value puts the claim in the future,
    // and the value is not used when nothing is stored.
    std::chrono::minutes ago;
    bool opens;
};

// Unlike MainMenuTest, this fixture stores no claim of its own, so the first-run case really
// starts without one.
class DailyDueTest : public ::testing::Test, public MenuScene, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DailyDueTest, OpensTheDailyRewardOnlyWhenDue) {
    const DueCase& c = GetParam();
    if (c.stored) ClaimedAgo(c.ago);
    Load();
    EXPECT_EQ(dailyPanel->active(), c.opens);
    EXPECT_TRUE(home->active()) << "the reward lies over the home panel";
}

// The wait has to be exceeded and not merely reached: 23 hours exactly stays shut and one minute
// more opens. A claim in the future has a negative age and so is not due either.
INSTANTIATE_TEST_SUITE_P(, DailyDueTest,
                         ::testing::Values(DueCase{"FirstRun", false, 0min, true},
                                           DueCase{"TwentyTwoFiftyNine", true, 22h + 59min, false},
                                           DueCase{"ExactlyTwentyThree", true, 23h, false},
                                           DueCase{"TwentyThreeOne", true, 23h + 1min, true},
                                           DueCase{"AWeekAgo", true, 7 * 24h, true},
                                           DueCase{"ClockSetBack", true, -2 * 24h, false}),  // the claim lies in the future
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, AnUnreadableClaimTimeCountsAsNeverClaimed) {
    // Three ways for the time to be unusable: a word, numeric text that is not accepted, and a
    // value of another type under the same key. The third literal only selects that branch and is
    // never stored.
    for (const char* stored : {"yesterday", "9223372036854775807", "a number"}) {
        // Without clearing, the log line of the first round would satisfy the check in the later
        // ones.
        engine.log().Clear();
        // string_view compares the characters. Comparing the two const char pointers would depend
        // on whether the literals share storage.
        if (std::string_view(stored) == "a number") {
            profile.store().SetInt(keys::sysString, 5);  // used to read as "claimed just now", for ever
        } else {
            profile.SetsysString(stored);
        }
        Load();
        EXPECT_TRUE(dailyPanel->active()) << stored;
        EXPECT_TRUE(engine.log().Contains("counts as never claimed")) << stored;
    }
}

TEST_F(MainMenuTest, AfterNextTheMenuOpensOnTheEpisodesWithTheDueRewardOverThem) {
    // Replaces the one-hour claim from the constructor. 30 hours is past the 23-hour wait, so the
    // reward is due.
    ClaimedAgo(30h);
    MainMenuController::fromGameplay(engine) = true;
    Load();
    // Load uses the flag up, so the next plain entry opens on home again.
    EXPECT_FALSE(MainMenuController::fromGameplay(engine));
    EXPECT_TRUE(episodePanel->active());
    EXPECT_FALSE(home->active());
    // The character model belongs to the home panel and must not stand behind the episode list.
    EXPECT_EQ(ShownModel(), -1);
    EXPECT_TRUE(dailyPanel->active());
    // Closing the reward must not put home on top of the episode list.
    menu->ShowHomeUnlessPanelShown();
    EXPECT_FALSE(home->active());
}

TEST_F(MainMenuTest, HomeButtonsOpenTheirPanelsAndHideHome) {
    Load();
    struct Case {
        const char* name;
        engine::SceneObject* panel;
    } cases[] = {{"player", playerParts.panel}, {"guns", gunParts.panel}, {"chapter", chapterPanel},
                 {"settings", settingsPanel},   {"exit", exitPanel},      {"store", store}};
    for (const Case& c : cases) {
        menu->MainMenuBtnAction(c.name);
        EXPECT_TRUE(c.panel->active()) << c.name;
        EXPECT_FALSE(home->active()) << c.name;
        EXPECT_EQ(ShownModel(), -1) << c.name;
        // Panel and home are put back by hand, so each name starts from home and the loop does not
        // depend on the back button.
        c.panel->Activate(false);
        home->Activate(true);
    }
    const services::AnalyticsEvent* start = FindEvent("start_btn_click");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parameter->name, "home");
    EXPECT_EQ(start->textValue(), "start_button");
}

TEST_F(MainMenuTest, LinksOpenTheirPagesAndLeaveThePanelsAlone) {
    Load();
    auto& platform = engine.System<engine::Platform>();
    menu->MainMenuBtnAction("more");
    menu->MainMenuBtnAction("rate");
    menu->MainMenuBtnAction("policy");
    menu->MainMenuBtnAction("Play");  // not a name: only the click
    // The cast gives null if the platform uses another kind of opener, and the ASSERT then ends
    // the test before the pointer is used.
    auto* opener = dynamic_cast<engine::RecordingUrlOpener*>(&platform.urlOpener());
    ASSERT_NE(opener, nullptr);
    // Comparing the whole vector checks the order as well, and that the unknown name opened no
    // page.
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"https://example.com/more", "https://example.com/rate", "https://example.com/privacy"}));
    EXPECT_TRUE(home->active());
    // Three links and the unknown name: the click comes with any press, whether or not the name is
    // known.
    EXPECT_EQ(Clicks(), 4u);
}

TEST_F(MainMenuTest, ExitAsksAndNoBringsHomeBackWithTheModel) {
    Load();
    // On home itself back does not leave the game but asks first.
    menu->BackBtnAction();
    EXPECT_TRUE(exitPanel->active());
    EXPECT_FALSE(home->active());
    menu->BackBtnAction();  // back does not concern the exit panel
    EXPECT_TRUE(exitPanel->active());
    menu->ExitBtnAction("no");
    EXPECT_FALSE(exitPanel->active());
    EXPECT_TRUE(home->active());
    EXPECT_EQ(ShownModel(), 0);
    EXPECT_FALSE(engine.System<engine::Platform>().quitRequested());
    // The answer is acted on even though the panel is already closed. Only "yes" may request the
    // quit, as the check before it shows.
    menu->ExitBtnAction("yes");
    EXPECT_TRUE(engine.System<engine::Platform>().quitRequested());
}

TEST_F(MainMenuTest, BackMovesOneStepAtATime) {
    Load();
    menu->MainMenuBtnAction("chapter");
    menu->ChapterSelectionBtnAction("chapter");
    EXPECT_TRUE(episodePanel->active());
    menu->BackBtnAction();
    EXPECT_TRUE(chapterPanel->active()) << "episodes go back to chapters, not further";
    EXPECT_FALSE(episodePanel->active());
    menu->BackBtnAction();
    EXPECT_FALSE(chapterPanel->active());
    EXPECT_TRUE(home->active());

    menu->MainMenuBtnAction("store");
    menu->StorePaneltnAction("cash");
    // Opening a sub panel does not close the one before it, so cash at index 0 and grenade at
    // index 3 are both showing. One back then closes the two together.
    menu->StorePaneltnAction("grenade");
    EXPECT_TRUE(subPanels[0]->active());
    EXPECT_TRUE(subPanels[3]->active());
    menu->BackBtnAction();
    EXPECT_TRUE(store->active()) << "the first back closes only the sub panels";
    for (engine::SceneObject* sub : subPanels) EXPECT_FALSE(sub->active());
    menu->BackBtnAction();
    EXPECT_FALSE(store->active());
    EXPECT_TRUE(home->active());
}

TEST_F(MainMenuTest, TheStoreOverlayReturnsWhereItWasOpenedWhileBackGoesHome) {
    Load();
    menu->MainMenuBtnAction("guns");
    menu->Open_Store_New_Panel();
    // 2 is recorded as the place the overlay was opened from, the gun panel, and closing the
    // overlay uses it to find the way back.
    EXPECT_EQ(MainMenuController::panel_no(engine), 2);
    EXPECT_TRUE(store->active());
    EXPECT_FALSE(gunParts.panel->active());
    menu->Close_Store_New_Panel();
    EXPECT_FALSE(store->active());
    EXPECT_TRUE(gunParts.panel->active());

    // Opened from the guns once more, but left with back this time, which goes home and ignores
    // the recorded panel.
    menu->Open_Store_New_Panel();
    menu->BackBtnAction();
    EXPECT_TRUE(home->active());
    EXPECT_FALSE(gunParts.panel->active());

    // The home button's store must not return to the gun panel the last overlay left.
    menu->MainMenuBtnAction("store");
    menu->Close_Store_New_Panel();
    EXPECT_TRUE(home->active());
    EXPECT_FALSE(gunParts.panel->active());
    EXPECT_EQ(ShownModel(), 0);
}

TEST_F(MainMenuTest, SwitchingSoundOffIsSilentAndOnClicks) {
    Load();
    // The click obeys the new setting and not the old one: the press that turns sound off is
    // silent, and the press that turns it on is heard.
    menu->SoundToggleFunction();
    EXPECT_EQ(profile.Sound(), 0);
    EXPECT_TRUE(soundIndicators[0]->active());
    EXPECT_EQ(Clicks(), 0u);
    menu->SoundToggleFunction();
    EXPECT_EQ(profile.Sound(), 1);
    EXPECT_EQ(Clicks(), 1u);
    profile.SetSound(7);  // anything but 1 is off; the next press turns it on
    menu->SoundToggleFunction();
    EXPECT_EQ(profile.Sound(), 1);
}

TEST_F(MainMenuTest, MusicFollowsItsSwitch) {
    Load();
    // Music is on by default, so Load itself starts the track once. Switching off and on again has
    // to start it a second time, which makes the 2 below.
    EXPECT_EQ(audio().Count(engine::AudioEventKind::Play, "MenuMusic"), 1u);
    menu->MusicToggleFunction();
    EXPECT_EQ(profile.Music(), 0);
    EXPECT_TRUE(musicIndicators[0]->active());
    EXPECT_GE(audio().Count(engine::AudioEventKind::Stop), 1u);
    menu->MusicToggleFunction();
    EXPECT_EQ(audio().Count(engine::AudioEventKind::Play, "MenuMusic"), 2u);
}

TEST_F(MainMenuTest, AddCurrencyPaysButTheLabelsWaitAndTheSumStopsAtTheTop) {
    profile.SetTotalCash(100);
    Load();
    // One call pays 500, so 100 becomes 600 in the profile. The labels keep the old 100 until
    // UpdateCashTexts is called, so a caller that wants them current has to do both.
    menu->AddCurrency();
    EXPECT_EQ(profile.TotalCash(), 600);
    EXPECT_EQ(cashLabels[0]->text, "100");
    menu->UpdateCashTexts();
    EXPECT_EQ(cashLabels[0]->text, "600");
    // Another 500 would pass the largest 32-bit int by 453, so the sum stops at that limit.
    profile.SetTotalCash(2147483600);
    menu->AddCurrency();
    EXPECT_EQ(profile.TotalCash(), 2147483647);
}

TEST_F(MainMenuTest, TheLoadingOverlayStaysForSixSecondsOfGameTime) {
    Load();
    menu->CalledLoading();
    EXPECT_TRUE(loadingOverlay->active());
    // 5.9 seconds fall just short of the six, and the 0.2 after them bring the total to 6.1. The
    // two steps enclose the moment the overlay closes.
    StepSeconds(5.9f);
    EXPECT_TRUE(loadingOverlay->active());
    StepSeconds(0.2f);
    EXPECT_FALSE(loadingOverlay->active());
}

TEST_F(MainMenuTest, RemoteGatedInterstitialsAskOnlyWithTheirSwitch) {
    Load();
    // Neither switch has been given a value yet, and a missing value counts as off, so both calls
    // must pass without asking for an ad.
    menu->ExitScreen();
    menu->TestScreen();
    EXPECT_FALSE(engine.log().Contains("Remote Ads"));
    engine.System<services::Services>().remoteConfig().SetDefaults({{"Exit_inter_ad_active_fps_shooting_qx", true}});
    // Only the exit switch was turned on and only ExitScreen is called again, so the log line can
    // come from nowhere else.
    menu->ExitScreen();
    EXPECT_TRUE(engine.log().Contains("Remote Ads"));
}

}  // namespace
}  // namespace game
