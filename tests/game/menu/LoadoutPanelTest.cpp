/*
 * Exercises the gun and character shop panels: browsing, buying with cash, unlocking by rewarded
 * video, and leaving the panel. Tests put cash and ownership into the profile, call the controller
 * methods that the buttons would call, and compare the widgets with the stored result. Two helpers
 * condense a panel into one value, the state of its button area and the model on show, and work
 * for both panels because these share one set of parts. The last test swaps in a store that
 * refuses a write, to check that a failed payment hands nothing over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/settings/SettingsStoreError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/ads/AdsManager.h"
#include "game/menu/GunSelectionController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/PlayerSelectionController.h"
#include "game/menu/SupportMenuScene.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using menu_test::LoadoutParts;
using menu_test::MenuScene;

// The shop panels with the home panel left behind; four guns cost 0, 500, 1000 and 2000.
class LoadoutTest : public ::testing::Test, public MenuScene {
protected:
    // The claim time is written before Load so that the controllers find it there from their first
    // frame.
    LoadoutTest() {
        ClaimedAgo(1h);
        Load();
    }
    void OpenGuns() { menu->MainMenuBtnAction("guns"); }
    void OpenPlayers() { menu->MainMenuBtnAction("player"); }
    // "owned" or "locked 500", from what the button area shows.
    static std::string Area(const LoadoutParts& p) {
        // Each state is accepted only when all its parts agree. A half-updated area, such as a
        // select button next to a visible price, gives "mixed" and fails any comparison with an
        // expected state. The reward button is skipped when null, as the character panel has none.
        const bool owned = p.select->active();
        const bool locked = p.lock->active() && p.buy->active() && p.priceFrame->active() && (!p.reward || p.reward->active());
        if (owned && !p.lock->active() && !p.buy->active() && !p.priceFrame->active()) return "owned";
        if (locked && !owned) return "locked " + p.priceText->text;
        return "mixed";
    }
    // Returns -1 when no model is visible, and the highest index if several are. A visible model
    // must also have its highlighter on.
    static int ShownModel(const LoadoutParts& p) {
        int shown = -1;
        for (std::size_t i = 0; i < p.models.size(); ++i) {
            if (!p.models[i]->active()) continue;
            EXPECT_TRUE(p.highlighters[i]->active());
            shown = static_cast<int>(i);
        }
        return shown;
    }
    // A facade that is only there to take requests: no asset, so it shows nothing.
    void AddAdsFacade() {
        engine::Engine::ConstructionScope scope(engine);
        engine.CreateObject("Ads").Add<AdsManager>();
    }
};

TEST_F(LoadoutTest, AFreshProfileOwnsAndShowsTheStarterGun) {
    OpenGuns();
    EXPECT_TRUE(profile.IsGunOwned(0));
    EXPECT_EQ(profile.SelectedGun(), 0);
    EXPECT_EQ(ShownModel(gunParts), 0);
    EXPECT_TRUE(gunParts.previewRoot->active());
    EXPECT_EQ(Area(gunParts), "owned");
    EXPECT_EQ(GunSelectionController::instance.get(), guns);
    EXPECT_TRUE(gunParts.buttons[0]->selected());
    // Bars show a stat as a share of 100: the starter gun has range 10 and scope 13, which give
    // 0.10 and 0.13.
    EXPECT_FLOAT_EQ(gunParts.bars[0]->fillAmount(), 0.10f);
    EXPECT_FLOAT_EQ(gunParts.bars[3]->fillAmount(), 0.13f);
}

TEST_F(LoadoutTest, ALockedGunIsOnlyPreviewedAndAnOwnedOneSelectedAtOnce) {
    OpenGuns();
    guns->GunsBtn(2);
    EXPECT_EQ(ShownModel(gunParts), 2);
    EXPECT_EQ(gunParts.nameText->text, "Gun 2");
    // Gun 2 has damage 30 + 1 = 31, hence 0.31.
    EXPECT_FLOAT_EQ(gunParts.bars[1]->fillAmount(), 0.31f);
    EXPECT_EQ(Area(gunParts), "locked 1000");
    EXPECT_EQ(profile.SelectedGun(), 0);
    profile.SetGunUnlocked(3, 1);
    guns->GunsBtn(3);
    EXPECT_EQ(Area(gunParts), "owned");
    EXPECT_EQ(profile.SelectedGun(), 3);
    guns->GunsBtn(9);  // no such gun: nothing changes
    EXPECT_EQ(ShownModel(gunParts), 3);
    // One click for opening the panel and three for the taps on 2, 3 and 9, so a tap on a missing
    // gun still makes its sound.
    EXPECT_EQ(Clicks(), 4u);  // the panel's button, then every gun tap
}

// Buying checks the price against the cash at Buy and again at the confirmation.
struct BuyCase {
    const char* name;
    int cash;
    // Taken from the profile between Buy and BuyNow, so it matters only in cases that reach the
    // confirmation.
    int spentBeforeConfirming;
    bool bought;
    // What the profile holds at the end, including the money spent elsewhere: 600 - 200 leaves 400
    // when the purchase is refused.
    int cashAfter;
};

// Adds the case parameter to the shop fixture, so each case starts from its own fresh scene and
// profile.
class GunBuyTest : public LoadoutTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(GunBuyTest, BuysOnlyWhatTheCashStillCovers) {
    const BuyCase& c = GetParam();
    profile.SetTotalCash(c.cash);
    OpenGuns();
    guns->GunsBtn(1);
    guns->Buy();
    // Either dialog, the confirmation or the lack of cash, takes the place of the 3D preview.
    EXPECT_FALSE(gunParts.previewRoot->active());
    // Gun 1 costs 500, so the starting cash alone decides which dialog Buy opens.
    if (c.cash < 500) {
        EXPECT_TRUE(gunParts.notEnough->active());
        EXPECT_FALSE(gunParts.areYouSure->active());
        guns->OK();
        EXPECT_FALSE(gunParts.notEnough->active());
        EXPECT_TRUE(gunParts.previewRoot->active());
    } else {
        ASSERT_TRUE(gunParts.areYouSure->active());
        profile.AddCash(-c.spentBeforeConfirming);  // spent on another panel meanwhile
        // In the third case only 400 is left by now. BuyNow must check the price again, and it
        // closes the confirmation even when it refuses.
        guns->BuyNow();
        EXPECT_FALSE(gunParts.areYouSure->active());
    }
    EXPECT_EQ(profile.IsGunOwned(1), c.bought);
    // Buying also selects the gun; a refusal leaves the starter selected.
    EXPECT_EQ(profile.SelectedGun(), c.bought ? 1 : 0);
    EXPECT_EQ(profile.TotalCash(), c.cashAfter);
    EXPECT_EQ(Area(gunParts), c.bought ? "owned" : "locked 500");
    EXPECT_EQ(gunParts.unlocked->active(), c.bought);
    // The label is compared only after a purchase, since the spending above goes straight to the
    // profile and not through a panel.
    if (c.bought) {
        EXPECT_EQ(cashLabels[0]->text, std::to_string(c.cashAfter));
    }
}

// The cases sit on both sides of the price, 500 and 499, plus one that falls below it between the
// two checks. The lambda turns the name field into the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, GunBuyTest,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 500, 0, true, 0}, BuyCase{"OneShort", 499, 0, false, 499},
                                           BuyCase{"SpentMeanwhile", 600, 200, false, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadoutTest, CancellingTheConfirmationStoresNothing) {
    profile.SetTotalCash(5000);
    OpenGuns();
    guns->GunsBtn(2);
    guns->Buy();
    // OK closes whichever dialog is open, so on the confirmation it works as cancel.
    guns->OK();
    EXPECT_FALSE(gunParts.areYouSure->active());
    EXPECT_TRUE(gunParts.previewRoot->active());
    EXPECT_FALSE(profile.IsGunOwned(2));
    EXPECT_EQ(profile.TotalCash(), 5000);
}

// Gun 3 costs 2000, so one purchase leaves 3000; a second charge would leave 1000.
TEST_F(LoadoutTest, ADoubleTapOnTheConfirmationBuysOnce) {
    profile.SetTotalCash(5000);
    OpenGuns();
    guns->GunsBtn(3);
    guns->Buy();
    guns->BuyNow();
    guns->BuyNow();
    EXPECT_EQ(profile.TotalCash(), 3000);
    EXPECT_TRUE(profile.IsGunOwned(3));
}

TEST_F(LoadoutTest, TheCongratulationsSelectOnlyAnOwnedGun) {
    OpenGuns();
    guns->GunsBtn(2);
    // The test opens the congratulations by hand, without a purchase, to reach the method while
    // the gun is still locked.
    gunParts.unlocked->Activate(true);
    guns->GunUnlockedCongratulations();
    EXPECT_EQ(profile.SelectedGun(), 0) << "a locked gun is never selected";
    EXPECT_EQ(Area(gunParts), "locked 1000");
    EXPECT_FALSE(gunParts.unlocked->active());
    EXPECT_FALSE(engine.log().Contains("Congratulations your gun has been unlocked"));
    // The panel still stands on gun 2, so once that gun is owned the same call selects it without
    // another tap.
    profile.SetGunUnlocked(2, 1);
    guns->GunUnlockedCongratulations();
    EXPECT_EQ(profile.SelectedGun(), 2);
    EXPECT_TRUE(engine.log().Contains("Congratulations your gun has been unlocked"));
}

TEST_F(LoadoutTest, TheRewardedUnlockGrantsTheGunOfThePressOnce) {
    AddAdsFacade();
    profile.SetTotalCash(300);
    // The cash of 300 would cover this price, so charging for the wrong gun would show up as 50
    // left.
    guns->GunsPrice[0] = 250;  // a starter gun with a price: the video still charges nothing
    OpenGuns();
    guns->rewardgun();  // nobody asked
    EXPECT_FALSE(profile.IsGunOwned(2));

    guns->GunsBtn(2);
    // The request remembers the gun on show at the press. Browsing to gun 3 must not redirect the
    // reward, which in the end brings the panel back to gun 2.
    guns->RequestRewardedGun();
    EXPECT_TRUE(guns->rewardRequested());
    guns->GunsBtn(3);  // browsing on while the video plays
    guns->rewardgun();
    guns->rewardgun();  // a second notification for the same view
    EXPECT_TRUE(profile.IsGunOwned(2));
    EXPECT_FALSE(profile.IsGunOwned(3));
    EXPECT_EQ(profile.SelectedGun(), 2);
    EXPECT_EQ(profile.TotalCash(), 300) << "a watched video is the price";
    EXPECT_EQ(ShownModel(gunParts), 2);
    EXPECT_EQ(Area(gunParts), "owned");
    EXPECT_TRUE(gunParts.unlocked->active());
}

TEST_F(LoadoutTest, ARequestEndsWithThePanel) {
    AddAdsFacade();
    OpenGuns();
    guns->GunsBtn(1);
    guns->RequestRewardedGun();
    // Leaving the panel drops the pending request, and opening it again does not bring it back, so
    // a late reward opens nothing.
    menu->BackBtnAction();
    menu->MainMenuBtnAction("guns");
    guns->rewardgun();
    EXPECT_FALSE(profile.IsGunOwned(1));
}

TEST_F(LoadoutTest, LeavingHidesThePreviewAndAnOpenConfirmation) {
    profile.SetTotalCash(5000);
    OpenGuns();
    guns->GunsBtn(1);
    guns->Buy();
    menu->BackBtnAction();
    EXPECT_FALSE(gunParts.previewRoot->active());
    EXPECT_FALSE(gunParts.areYouSure->active());
    // Written while the panel is closed: on the next opening the panel must read the selection
    // from the profile and start on that gun, not on the one last browsed.
    profile.SetGunUnlocked(1, 1);
    profile.SetSelectedGun(1);
    OpenGuns();
    EXPECT_TRUE(gunParts.previewRoot->active());
    EXPECT_EQ(ShownModel(gunParts), 1);
    EXPECT_EQ(gunParts.nameText->text, "Gun 1");
    EXPECT_EQ(guns->pointer, 1);
}

TEST_F(LoadoutTest, CharactersFollowTheGunPatternWithoutClicksOnTapOrClose) {
    profile.SetTotalCash(1500);
    OpenPlayers();
    EXPECT_TRUE(profile.IsPlayerOwned(0));
    EXPECT_EQ(playerParts.nameText->text, "Character 0");
    EXPECT_EQ(Area(playerParts), "owned");
    // Counted after the panel is open, so the menu button's own click is left out of the
    // comparison.
    const std::size_t clicks = Clicks();
    players->PlayersBtn(2);
    EXPECT_EQ(Area(playerParts), "locked 1500");
    players->Buy();
    players->OK();
    EXPECT_EQ(Clicks(), clicks + 1) << "only Buy clicks";
    players->Buy();
    players->BuyNow();
    // Character 2 costs exactly the 1500 in the profile, so nothing remains.
    EXPECT_EQ(profile.TotalCash(), 0);
    EXPECT_EQ(profile.SelectedPlayer(), 2);
    EXPECT_TRUE(playerParts.unlocked->active());
    players->NewPlayerUnlockedCongo();
    EXPECT_FALSE(playerParts.unlocked->active());

    menu->BackBtnAction();
    EXPECT_TRUE(home->active());
    EXPECT_TRUE(homeModels[2]->active()) << "home shows the character just bought";
    EXPECT_FALSE(homeModels[0]->active());
}

TEST_F(LoadoutTest, TheCharacterCongratulationsSelectOnlyAnOwnedCharacter) {
    OpenPlayers();
    players->PlayersBtn(1);
    // Character 1 is not owned, so the selection stays on the starter, but the preview must still
    // be visible afterwards.
    players->NewPlayerUnlockedCongo();
    EXPECT_EQ(profile.SelectedPlayer(), 0);
    EXPECT_TRUE(playerParts.previewRoot->active());
}

// Only four guns exist, so 42 has no model. The panel falls back to the first one for display,
// logs it, and leaves the stored number alone.
TEST_F(LoadoutTest, ASelectionStoredOutOfRangeShowsTheStarterAndKeepsTheValue) {
    profile.SetSelectedGun(42);
    OpenGuns();
    EXPECT_EQ(ShownModel(gunParts), 0);
    EXPECT_EQ(profile.SelectedGun(), 42);
    EXPECT_TRUE(engine.log().Contains("is not on this panel"));
}

TEST(LoadoutStoreTest, APurchaseTheStoreRefusesGivesNothingAway) {
    auto owned = std::make_unique<menu_test::RefusingStore>();
    // The reference is taken before the pointer is moved away. It stays valid because the move
    // changes the owner, not the address of the store.
    menu_test::RefusingStore& store = *owned;
    MenuScene scene(std::move(owned));
    scene.ClaimedAgo(1h);
    scene.profile.SetTotalCash(800);
    scene.Load();
    scene.menu->MainMenuBtnAction("guns");
    scene.guns->GunsBtn(1);
    // Refusal starts only now; earlier, setting the cash above would have thrown.
    store.Refuse(std::string(keys::TotalCash));
    EXPECT_THROW(scene.guns->BuyNow(), engine::SettingsStoreError);
    // A controller that stored ownership by itself before the payment would leave the gun owned
    // here. All three values must be as they were before the call.
    EXPECT_FALSE(scene.profile.IsGunOwned(1)) << "no gun without the payment";
    EXPECT_EQ(scene.profile.TotalCash(), 800);
    EXPECT_EQ(scene.profile.SelectedGun(), 0);
}

}  // namespace
}  // namespace game
