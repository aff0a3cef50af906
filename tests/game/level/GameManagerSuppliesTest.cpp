/*
 * Exercises the level's grenades, ammunition refills and health kits through GameManager, then
 * reads back the stored counts, the player's health, the gun's reserve, the cash and the buttons.
 * A test sets the counts in the profile and calls the manager or the kit, which spends, buys or
 * grants. In the button and text arrays and in the count triples, index 0 is grenades, 1
 * ammunition refills and 2 health kits. A video reward takes two calls in order: ShowRewarded
 * stores the option, and onRewardedVideoCompleted grants it.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Gun.h"

namespace {

using game::GameManager;

// The built level is a base class, so its manager, profile, buttons and panels are plain members
// in the tests. SetUp keeps an order: the level must exist before play starts, and the gun comes
// to hand some time after that. Without the last second of stepping, a refill could find no gun.
class SuppliesTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    void SetUp() override {
        Load();
        StartPlaying();
        StepSeconds(1.0f);  // the gun is in hand
    }
    // Writes the profile and nothing else. A test that reads buttons or texts afterwards needs a
    // manager call that refreshes them, such as UpdateAdons.
    void SetCounts(int grenades, int refills, int kits) {
        profile.SetGrenades(grenades);
        profile.SetAmmoRefill(refills);
        profile.SetHealthKits(kits);
    }
    void ExpectCounts(int grenades, int refills, int kits) {
        EXPECT_EQ(profile.Grenades(), grenades);
        EXPECT_EQ(profile.AmmoRefill(), refills);
        EXPECT_EQ(profile.HealthKits(), kits);
    }
    // Whether supply i shows its use button (true) or its watch-a-video button (false).
    bool Usable(int i) const {
        // The two buttons exclude each other, so both on or both off fails here before the use
        // button's state is returned.
        EXPECT_NE(useButtons[i]->active(), videoButtons[i]->active());
        return useButtons[i]->active();
    }
};

TEST_F(SuppliesTest, TheRefreshShowsCountsOrOffersAVideoAndStoresNoNegativeCount) {
    SetCounts(2, 0, -3);
    // The refresh also repairs the store: -3 kits become 0 in the profile, while a count of 2 is
    // kept and shown as "2".
    manager->UpdateAdons();
    EXPECT_TRUE(Usable(0));
    EXPECT_EQ(countTexts[0]->text, "2");
    EXPECT_FALSE(Usable(1));
    EXPECT_FALSE(Usable(2));
    ExpectCounts(2, 0, 0);
}

TEST_F(SuppliesTest, ThrowingTheLastGrenadeOffersAVideoAndAThrowAtZeroStoresZero) {
    SetCounts(1, 2, 2);
    player().input->ThrowGrenade();  // the kit asks the level first
    EXPECT_EQ(profile.Grenades(), 0);
    // The throw itself refreshes the buttons, as no UpdateAdons call comes between it and this
    // check.
    EXPECT_FALSE(Usable(0));
    player().input->ThrowGrenade();
    EXPECT_EQ(profile.Grenades(), 0) << "-1, then the refresh stores 0";
}

TEST_F(SuppliesTest, OnlyThePlayingCharacterSpendsGrenades) {
    SetCounts(3, 2, 2);
    characters[1].object->Activate(true);  // not the selected one
    // The request goes straight to the motor, so an active character outside play can throw and
    // the count still stays at 3.
    characters[1].motor->RequestGrenade();
    EXPECT_EQ(profile.Grenades(), 3);
}

TEST_F(SuppliesTest, AHealthKitSetsFourHundredAndAnAmmoRefillAddsAHundredAndTwenty) {
    SetCounts(3, 2, 2);
    player().health->Deal(60);
    // A kit sets health to 400 and does not add to it. That is above the maxHealth of 300 which
    // the scene gives its characters.
    manager->ReFillHealth();
    EXPECT_FLOAT_EQ(player().health->health(), 400) << "a kit ignores the maximum";
    const int reserve = playerGun()->reserve;
    manager->ReFillAmmo();
    EXPECT_EQ(playerGun()->reserve, reserve + 120);
    ExpectCounts(3, 1, 1);
    EXPECT_EQ(countTexts[1]->text, "1");
}

TEST_F(SuppliesTest, ARefillWithNoGunInHandIsNotSpent) {
    SetCounts(3, 2, 2);
    // The gun must be put away before the refill. The refill is then refused with a log line and
    // the count stays at 2, so nothing is lost.
    player().motor->PutWeaponAway();
    manager->ReFillAmmo();
    ExpectCounts(3, 2, 2);
    EXPECT_TRUE(engine.log().Contains("holds no gun"));
}

struct BuyCase {
    const char* action;
    int cash;
    bool bought;
};

class BuyTest : public SuppliesTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, ABuyNeedsAThousandAndTakesIt) {
    const BuyCase& c = GetParam();
    // Dropping the last three letters turns "healthBuy" into "health", which is the action that
    // opens the matching offer. One case string thus drives both steps.
    const std::string kind = std::string(c.action).substr(0, std::string(c.action).size() - 3);  // "ammo"...
    engine::SceneObject* panel = kind == "ammo" ? ammoPanel : kind == "health" ? healthPanel : grenadePanel;
    SetCounts(3, 2, 2);
    profile.SetTotalCash(c.cash);
    // The damage comes first because a player at a kit's health is refused a heal. It also gives
    // the value, 50, that must remain when no heal is bought.
    player().health->Deal(50);
    const int reserve = playerGun()->reserve;
    manager->AddonPanelBtnActions(kind);
    EXPECT_FALSE(GameManager::isAim(engine));
    EXPECT_TRUE(panel->active());

    manager->AddonPanelBtnActions(c.action);
    // Aiming comes back whether or not the buy succeeds, but a refused buy leaves its panel open
    // and the message empty.
    EXPECT_TRUE(GameManager::isAim(engine));
    EXPECT_EQ(profile.TotalCash(), c.cash - (c.bought ? 1000 : 0));
    EXPECT_EQ(panel->active(), !c.bought);
    const std::string expectedMessage = kind == "ammo" ? "Ammo Added" : kind == "health" ? "Health Added" : "Grenade Added";
    EXPECT_EQ(message->text, c.bought ? expectedMessage : "");
    EXPECT_EQ(playerGun()->reserve, reserve + (c.bought && kind == "ammo" ? 120 : 0));
    EXPECT_FLOAT_EQ(player().health->health(), c.bought && kind == "health" ? 400.0f : 50.0f);
    EXPECT_EQ(profile.Grenades(), 3 + (c.bought && kind == "grenade" ? 1 : 0));
}

// The pairs fix the price limit as inclusive: 999 is refused and stays 999, while 1000 is accepted
// and leaves 0.
INSTANTIATE_TEST_SUITE_P(Cash, BuyTest,
                         ::testing::Values(BuyCase{"ammoBuy", 999, false}, BuyCase{"ammoBuy", 1000, true},
                                           BuyCase{"healthBuy", 999, false}, BuyCase{"healthBuy", 1000, true},
                                           BuyCase{"grenadeBuy", 999, false}, BuyCase{"grenadeBuy", 1000, true}));

// At a kit's health a kit or a bought heal would change nothing: neither is spent, and the
// message line says why.
TEST_F(SuppliesTest, AtFullHealthNoKitOrCashIsSpentOnHealing) {
    SetCounts(3, 2, 2);
    profile.SetTotalCash(1500);
    player().health->SetHealth(400);
    manager->ReFillHealth();
    EXPECT_EQ(message->text, "Health Full");
    manager->AddonPanelBtnActions("health");
    manager->AddonPanelBtnActions("healthBuy");
    // At full health the offer does not even open, and the buy sent after it takes no cash.
    EXPECT_FALSE(healthPanel->active());
    ExpectCounts(3, 2, 2);
    EXPECT_EQ(profile.TotalCash(), 1500);

    // One point below 400 is enough for a kit to be used, so the kits go from 2 to 1.
    player().health->Deal(1);
    manager->ReFillHealth();
    EXPECT_FLOAT_EQ(player().health->health(), 400);
    ExpectCounts(3, 2, 1);
}

TEST_F(SuppliesTest, OkClosesEveryOfferPanel) {
    manager->AddonPanelBtnActions("ammo");
    manager->AddonPanelBtnActions("health");
    manager->AddonPanelBtnActions("grenade");
    manager->AddonPanelBtnActions("ok");
    EXPECT_TRUE(GameManager::isAim(engine));
    EXPECT_FALSE(ammoPanel->active());
    EXPECT_FALSE(healthPanel->active());
    EXPECT_FALSE(grenadePanel->active());
}

// ---- rewarded videos ----

struct GrantCase {
    const char* option;
    // Both triples are in SetCounts order: grenades, refills, kits.
    int start[3];
    int expect[3];
    int cash;
    const char* message;
};

class GrantTest : public SuppliesTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantTest, AGrantTopsTheSuppliesUpThenAddsTheRequestedOne) {
    const GrantCase& c = GetParam();
    SetCounts(c.start[0], c.start[1], c.start[2]);
    profile.SetTotalCash(100);
    manager->ShowRewarded(c.option);
    // Aiming is switched off by hand so that the later check can show the grant switching it on.
    GameManager::isAim(engine) = false;
    manager->onRewardedVideoCompleted("whatever the binding passes");
    ExpectCounts(c.expect[0], c.expect[1], c.expect[2]);
    EXPECT_EQ(profile.TotalCash(), 100 + c.cash);
    EXPECT_TRUE(GameManager::isAim(engine));
    EXPECT_EQ(message->text, c.message);
}

// Counts are first raised to at least 3, 2 and 2, then the requested supply gains one. Grenades
// from {9, 0, 1} go to {9, 2, 2} and then {10, 2, 2}; higher counts are never lowered. "2x" adds
// 500 cash instead, and "bonus" gives just the top-up.
INSTANTIATE_TEST_SUITE_P(Options, GrantTest,
                         ::testing::Values(GrantCase{"health", {0, 0, 0}, {3, 2, 3}, 0, "Health Added"},
                                           GrantCase{"ammo", {5, 5, 5}, {5, 6, 5}, 0, "Ammo Added"},
                                           GrantCase{"grenade", {9, 0, 1}, {10, 2, 2}, 0, "Grenade Added"},
                                           GrantCase{"grenade", {1, 1, 1}, {4, 2, 2}, 0, "Grenade Added"},
                                           GrantCase{"2x", {0, 0, 0}, {3, 2, 2}, 500, ""},
                                           GrantCase{"bonus", {0, 9, 0}, {3, 9, 2}, 0, ""}));

TEST_F(SuppliesTest, ADoubleRewardGrantLeavesTheSupplyButtonsAsTheyWere) {
    SetCounts(0, 0, 0);
    manager->UpdateAdons();
    manager->ShowRewarded("2x");
    manager->onRewardedVideoCompleted("");
    EXPECT_FALSE(rewarded2x->active());
    // The profile now holds 3, 2 and 2, yet the buttons still offer videos because this grant
    // skips the refresh.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Usable(i)) << "supply " << i << " is not refreshed";
}

TEST_F(SuppliesTest, AnAmmoGrantClosesTheAmmoOfferButAHealthGrantLeavesItsOfferOpen) {
    manager->AddonPanelBtnActions("ammo");
    manager->ShowRewarded("ammo");
    manager->onRewardedVideoCompleted("");
    EXPECT_FALSE(ammoPanel->active());

    manager->AddonPanelBtnActions("health");
    manager->ShowRewarded("health");
    manager->onRewardedVideoCompleted("");
    EXPECT_TRUE(healthPanel->active());
}

TEST_F(SuppliesTest, OneViewGrantsOnceWhateverTheNotificationsSay) {
    SetCounts(0, 0, 0);
    profile.SetTotalCash(0);
    manager->ShowRewarded("2x");
    manager->onRewardedVideoCompleted("a");
    // Zeroing the counts again makes a second grant visible in the supplies as well as in the
    // cash.
    SetCounts(0, 0, 0);
    manager->onRewardedVideoCompleted("a");
    manager->onRewardedVideoCompleted("b");
    EXPECT_EQ(profile.TotalCash(), 500);
    ExpectCounts(0, 0, 0);

    manager->ShowRewarded("2x");  // a new view grants again
    // "b" was ignored a moment ago and grants now, so what counts is the new request and not the
    // text.
    manager->onRewardedVideoCompleted("b");
    EXPECT_EQ(profile.TotalCash(), 1000);
}

TEST_F(SuppliesTest, ANotificationWithoutARequestedVideoGrantsNothing) {
    SetCounts(0, 0, 0);
    manager->onRewardedVideoCompleted("Reward");
    ExpectCounts(0, 0, 0);
}

TEST_F(SuppliesTest, WithoutNetworkAVideoRequestDoesNothing) {
    manager->ShowRewarded("ammo");
    engine.System<engine::Platform>().SetReachability(engine::Reachability::Offline);
    // A refused request must not overwrite the pending one. The later grant is therefore
    // ammunition: 0, 0, 0 is topped up to 3, 2, 2 and becomes 3, 3, 2.
    manager->ShowRewarded("health");
    EXPECT_EQ(manager->supplies().option(), "ammo") << "the option keeps its old value";

    SetCounts(0, 0, 0);
    manager->onRewardedVideoCompleted("");
    ExpectCounts(3, 3, 2);  // the earlier ammunition video is still the one granted

    manager->ShowRewarded("health");
    EXPECT_FALSE(manager->supplies().videoPending());
}

TEST_F(SuppliesTest, TheRevivesRefillHealsAndHidesTheAim) {
    // The damage brings health to zero, the state in which the revive offer opens, and Refil then
    // sets 400 as a kit does.
    player().health->Deal(500);
    manager->Refil();
    EXPECT_FLOAT_EQ(player().health->health(), 400);
    EXPECT_FALSE(GameManager::isAim(engine));
}

}  // namespace
