/*
 * Checks the daily reward panel: which of the seven days can be pressed, what a claim pays and
 * stores, and when the panel stays shut. The tests load the menu, press a day and then OK, and
 * move the scene's clock to make the next claim due. Both the count of claimed days and the time
 * of the last claim live in the profile, so the cycle carries on across each Load. The last test
 * lets the store refuse a write, to show that cash is never paid for a claim that was not
 * recorded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/settings/SettingsStoreError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/DailyRewardController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/SupportMenuScene.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using menu_test::MenuScene;

class DailyRewardTest : public ::testing::Test, public MenuScene {
protected:
    // The day buttons as a player sees them: 'x' claimed, 'o' claimable, '.' later.
    std::string Days() const {
        std::string days;
        for (std::size_t i = 0; i < 7; ++i) {
            const bool claimed = claimedMarkers[i]->active();
            const bool claim = claimMarkers[i]->active();
            EXPECT_EQ(dayButtons[i]->interactable, claim) << "day " << i + 1;
            // Both markers showing at once gives '?', which no test expects, so that state fails
            // the string comparison.
            days += claimed && !claim ? 'x' : claim && !claimed ? 'o' : !claim && !claimed ? '.' : '?';
        }
        return days;
    }
    // Presses today's button and OK, then comes back to the menu a day later.
    void ClaimToday() {
        // The number of days claimed is also the index of today's reward: 0 claimed means
        // kDayRewards[0]. It must be read before the press, because the claim itself moves it on.
        const int today = profile.ClaimedDays();
        daily->RewardAddBtnAction(kDayRewards[today]);
        daily->OK();
        // A full day is longer than the 23-hour wait, so the next Load finds a reward due.
        clock->Advance(24h);
        Load();
    }
};

TEST_F(DailyRewardTest, AFirstClaimPaysRecordsAndAdvancesInOneGo) {
    profile.SetTotalCash(40);
    Load();
    ASSERT_TRUE(dailyPanel->active());
    EXPECT_EQ(Days(), "o......");
    daily->RewardAddBtnAction(100);
    EXPECT_TRUE(congratulations->active());
    EXPECT_EQ(profile.TotalCash(), 140);
    EXPECT_EQ(profile.ClaimedDays(), 1) << "stored at the claim, not at OK";
    EXPECT_EQ(profile.sysString(""), claim_time::Encode(clock->UtcNow()));
    for (const engine::Button* day : dayButtons) EXPECT_FALSE(day->interactable);

    daily->RewardAddBtnAction(100);  // a second press behind the congratulations
    EXPECT_EQ(profile.TotalCash(), 140);

    daily->OK();
    EXPECT_FALSE(dailyPanel->active());
    EXPECT_FALSE(congratulations->active());
    EXPECT_TRUE(home->active());
    EXPECT_EQ(cashLabels[0]->text, "140");
}

TEST_F(DailyRewardTest, OverTheEpisodeListOkLeavesTheEpisodesInFront) {
    // The flag has to be set before Load, which reads it to open the menu on the episode list. No
    // claim is stored, so the reward is due as well.
    MainMenuController::fromGameplay(engine) = true;
    Load();
    ASSERT_TRUE(dailyPanel->active());
    daily->RewardAddBtnAction(100);
    daily->OK();
    EXPECT_TRUE(episodePanel->active());
    EXPECT_FALSE(home->active()) << "home must not open on top of the episode list";
}

TEST_F(DailyRewardTest, TheCycleMovesOnOnlyByClaimsAndWrapsAfterDaySeven) {
    Load();
    // Six claims leave the count at 6, so the seventh day is the claimable one.
    for (int day = 0; day < 6; ++day) ClaimToday();
    EXPECT_EQ(Days(), "xxxxxxo");
    clock->Advance(10 * 24h);  // days missed do not reset the cycle
    Load();
    EXPECT_EQ(Days(), "xxxxxxo");
    // The seventh claim would make the count 7, and it wraps to 0 instead.
    ClaimToday();
    EXPECT_EQ(profile.ClaimedDays(), 0);
    EXPECT_EQ(Days(), "o......");
    int paid = 0;
    for (int r : kDayRewards) paid += r;
    EXPECT_EQ(profile.TotalCash(), paid);
}

TEST_F(DailyRewardTest, AClockSetBackGrantsNothing) {
    Load();
    ClaimToday();
    // ClaimToday has moved the clock 24 hours past the claim, so going back 72 puts the present 48
    // hours before it.
    clock->Advance(-3 * 24h);
    Load();
    EXPECT_FALSE(dailyPanel->active());
    const int cash = profile.TotalCash();
    // Even a panel forced open pays nothing until the claim is due again, and lets go.
    dailyPanel->Activate(true);
    daily->RewardAddBtnAction(1000);
    EXPECT_EQ(profile.TotalCash(), cash);
    EXPECT_FALSE(dailyPanel->active());
    EXPECT_TRUE(home->active());
}

TEST_F(DailyRewardTest, AStoredDayOutsideTheCycleStartsAgainAtDayOne) {
    // A valid count runs from 0 to 6. Even 7 is outside, since a finished cycle is stored as 0.
    for (int stored : {7, -3, 100}) {
        profile.SetClaimedDays(stored);
        Load();
        EXPECT_EQ(Days(), "o......") << stored;
        daily->RewardAddBtnAction(100);
        EXPECT_EQ(profile.ClaimedDays(), 1) << stored;
        // The claim just made would keep the panel shut in the next round. A time that cannot be
        // read counts as never claimed.
        profile.store().SetString(keys::sysString, "not a time");  // due again
    }
}

TEST_F(DailyRewardTest, CashAtTheTopStaysThere) {
    // Adding 1000 would pass the largest 32-bit int by 353, so the sum has to be held at the limit
    // rather than wrap to a negative number.
    profile.SetTotalCash(2147483000);
    Load();
    daily->RewardAddBtnAction(1000);
    EXPECT_EQ(profile.TotalCash(), 2147483647);
}

TEST(DailyRewardStoreTest, AClaimTheStoreRefusesPaysNothing) {
    auto store = std::make_unique<menu_test::RefusingStore>();
    // Only the write of the claim time fails. Had the cash been paid before it, the exception
    // would leave 510 behind instead of 10.
    store->Refuse(std::string(keys::sysString));
    MenuScene scene(std::move(store));
    scene.profile.SetTotalCash(10);
    scene.Load();
    EXPECT_THROW(scene.daily->RewardAddBtnAction(500), engine::SettingsStoreError);
    EXPECT_EQ(scene.profile.TotalCash(), 10) << "no cash without the claim recorded";
    EXPECT_EQ(scene.profile.ClaimedDays(), 0);
}

}  // namespace
}  // namespace game
