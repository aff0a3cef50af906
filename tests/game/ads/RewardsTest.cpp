/*
 * Covers what a player gets for watching an ad, in two parts. The first works without ad services:
 * a button's IdSetter chooses the kind of reward, and each completion reported to RewardManager
 * applies it to the profile and, for some kinds, the coin label. The second runs the revive offer
 * on AdsRig's timed ad network, where opening the offer starts a countdown and the reward closes
 * it again. Its tests advance whole frames, so the waits are built from the rig's load and show
 * times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsRig.h"
#include "game/ads/IdSetter.h"
#include "game/level/RewardIntersitialAdController.h"
#include "game/ads/RewardManager.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"

namespace game {
namespace {

using testing::AdsRig;

// ---- RewardManager and IdSetter ----

struct GrantCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    int id;
    // Balance after both completions, starting from 60.
    int coins;
    int unlockLevel;
    // Text after both completions. "50" means the label was never refreshed, since the profile
    // stands at 60 before the first one.
    const char* label;
};

class RewardManagerTest : public ::testing::TestWithParam<GrantCase> {
protected:
    engine::Engine engine;
    // Built on the engine's settings, so it has to be declared after the engine. The manager's
    // grants show up here through those settings.
    PlayerProfile profile{engine.settings()};
};

TEST_P(RewardManagerTest, TwoCompletionsGrantTheChosenKindTwice) {
    // Set before the manager exists, because the label is filled in when the manager is created.
    profile.SetCoins(50);
    auto& label = engine.CreateObject("coins").Add<engine::Text>();
    RewardManager* made = nullptr;
    {
        engine::Engine::ConstructionScope scene(engine);  // fields first, as a scene file sets them
        made = &engine.CreateObject("Rewards").Add<RewardManager>();
        made->coinText = label;
    }
    RewardManager& rewards = *made;
    EXPECT_EQ(label.text, "50") << "shown when created";
    EXPECT_EQ(RewardManager::Instance.get(), &rewards);

    auto& button = engine.CreateObject("button").Add<IdSetter>();
    button.ID = GetParam().id;
    button.GetId();
    profile.SetCoins(60);  // earned elsewhere meanwhile
    // The kind is chosen once but completed twice, so the choice has to survive the first grant.
    rewards.OnEndRewardedAds();
    rewards.OnEndRewardedAds();
    EXPECT_EQ(profile.Coins(), GetParam().coins);
    EXPECT_EQ(profile.UnlockLevel(), GetParam().unlockLevel);
    EXPECT_EQ(label.text, GetParam().label);
}

// For kind 0, 60 + 300 + 300 = 660. Kind 2 raises the unlock level by one each time, from 0 to 2.
// Kind 3 grants nothing but brings the label up to 60, and the unknown 7 leaves everything alone.
INSTANTIATE_TEST_SUITE_P(, RewardManagerTest,
                         ::testing::Values(GrantCase{"Coins", 0, 660, 0, "660"}, GrantCase{"Nothing", 1, 60, 0, "50"},
                                           GrantCase{"UnlockLevel", 2, 60, 2, "50"}, GrantCase{"RefreshOnly", 3, 60, 0, "60"},
                                           GrantCase{"Unknown", 7, 60, 0, "50"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the revive offer ----

class ReviveOfferTest : public ::testing::Test {
protected:
    ReviveOfferTest() { rig.Install(); }

    // The offer, closed, as the level holds it.
    RewardIntersitialAdController& MakeOffer() {
        // The object is switched off before the controller is added, so the label is in place by
        // the time a test opens the offer.
        offer = &rig.engine.CreateObject("RewardInterstitial");
        offer->Activate(false);
        label = &offer->Add<engine::Text>();
        auto& controller = offer->Add<RewardIntersitialAdController>();
        controller.timerchangeTxt = label;
        return controller;
    }
    // The label once each second after opening, from half a second in.
    std::vector<std::string> Labels(int seconds) {
        std::vector<std::string> seen;
        // Half a second keeps each sample midway between two changes of the text, where a frame of
        // drift cannot alter the result.
        rig.Run(0.5);
        for (int i = 0; i < seconds; ++i) {
            seen.push_back(label->text);
            rig.Run(1.0);
        }
        return seen;
    }

    AdsRig rig;
    engine::SceneObject* offer = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(ReviveOfferTest, CountsDownFromFourToZeroOneSecondEach) {
    MakeOffer();
    offer->Activate(true);
    EXPECT_EQ(label->text, "Your Ad Begins In 4") << "at once";
    // Samples fall at 0.5, 1.5 and so on up to 5.5 s. The last two both read 0: the count stops
    // there and does not go negative.
    EXPECT_EQ(Labels(6), (std::vector<std::string>{"Your Ad Begins In 4", "Your Ad Begins In 3", "Your Ad Begins In 2",
                                                   "Your Ad Begins In 1", "Your Ad Begins In 0", "Your Ad Begins In 0"}));
}

TEST_F(ReviveOfferTest, ClosingStopsTheCountdownAndRestoresTheVolume) {
    MakeOffer();
    auto& audio = rig.engine.System<engine::Audio>();
    // A value other than full volume, so the check after closing can only pass if closing sets it
    // to 1.
    audio.SetListenerVolume(0.2f);
    offer->Activate(true);
    rig.Run(2.5);
    EXPECT_EQ(label->text, "Your Ad Begins In 2");
    offer->Activate(false);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
    // Long enough to reach 0 from 2 if the countdown were still running.
    rig.Run(3.0);
    EXPECT_EQ(label->text, "Your Ad Begins In 2");

    offer->Activate(true);
    EXPECT_EQ(label->text, "Your Ad Begins In 4") << "a new opening starts over";
}

TEST_F(ReviveOfferTest, TheCountdownWaitsWhileTheGameIsPaused) {
    MakeOffer();
    offer->Activate(true);
    // Scale 0 stops game time while the frames go on, so the countdown has to follow game time.
    rig.engine.time().SetScale(0);
    rig.Run(3.0);
    EXPECT_EQ(label->text, "Your Ad Begins In 4");
}

TEST_F(ReviveOfferTest, WatchingTheAdRevivesAndClosesTheOfferThoughTheNextOneHasLoaded) {
    auto& level = rig.engine.CreateObject("GameManager").Add<GameManager>();
    RewardIntersitialAdController& controller = MakeOffer();
    level.RewardInterstitial = offer;
    offer->Activate(true);
    // The load takes 1 s; the extra 0.2 s keeps the check clear of the exact frame it ends on.
    rig.Run(AdsRig::kLoad + 0.2);
    EXPECT_EQ(controller.liveId, rig.ids->rewardedInterstitialID) << "the unit comes from the asset";
    ASSERT_TRUE(controller.rewardedInterstitialAd);

    controller.ShowRewardedInterstitialAd();
    // The ad runs for 6 s, so 1.2 s in it is still showing while its successor has loaded. The
    // controller's ad has then been replaced, yet the reward of the one on screen must still
    // arrive.
    rig.Run(AdsRig::kLoad + 0.2);
    EXPECT_TRUE(controller.rewardedInterstitialAd) << "the next one is in while this one shows";
    EXPECT_TRUE(offer->active());
    // Brings the total to 7.2 s, past the 6 s the ad stays up.
    rig.Run(AdsRig::kRewardedShow);
    EXPECT_FALSE(offer->active()) << "the reward closed the offer";
    EXPECT_TRUE(rig.engine.log().Contains("Rewarded interstitial ad has dismissed presentation."));
}

TEST_F(ReviveOfferTest, TheFirstOfferOfALevelHasItsAdReady) {
    RewardIntersitialAdController* controller = nullptr;
    {
        engine::Engine::ConstructionScope level(rig.engine);  // the gameplay scene, built together
        controller = &MakeOffer();
    }
    // The offer stays closed during this wait, so the request cannot depend on opening it.
    rig.Run(AdsRig::kLoad + 0.2);
    EXPECT_TRUE(controller->rewardedInterstitialAd) << "requested when the scene started, not when the offer opens";

    offer->Activate(true);
    controller->ShowRewardedInterstitialAd();
    rig.Run(0.1);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->unit, rig.ids->rewardedInterstitialID);
}

TEST_F(ReviveOfferTest, ShowingWithNothingLoadedDoesNothing) {
    rig.setup.config.primary.loadSuccessRate = 0;
    // The fixture has already installed the services with the normal setup, so they are installed
    // again to take up the zero success rate.
    rig.Install();
    RewardIntersitialAdController& controller = MakeOffer();
    offer->Activate(true);
    rig.Run(AdsRig::kLoad + 0.2);
    controller.ShowRewardedInterstitialAd();
    rig.Run(0.5);
    EXPECT_EQ(rig.fullScreen(), nullptr);
}

}  // namespace
}  // namespace game
