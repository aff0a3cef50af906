/*
 * Exercises the ads facade from start to shown ad: which ids it uses, how it chooses between the
 * two networks, when overlays and ads appear, and what each ending grants or reloads. The
 * fixture's rig holds a simulated engine, ad services, internet switch and clock. A test changes
 * ids or service settings first, then builds the facade, calls it and moves time on with rig.Run.
 * Many checks come in pairs just before and just after a delay, so the pauses in the facade and
 * the numbers here must change together. Parameterised suites repeat one scenario over a small
 * table of cases.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/ads/AdsRig.h"
#include "engine/content/ContentReader.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/ads/RewardManager.h"
#include "game/profile/PlayerProfile.h"
#include "services/primary/PrimaryAdNetwork.h"
#include "services/second/local/LocalSecondAdNetwork.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using testing::AdsRig;

class AdsManagerTest : public ::testing::Test {
protected:
    // Started, with every first load in.
    AdsManager& Ready() {
        // Changes to rig.ids or rig.setup.config belong before this call, because the facade takes
        // its ids and sends its first requests from here on.
        AdsManager& ads = rig.MakeFacade();
        rig.Run(2.0);
        return ads;
    }
    RewardManager& Rewards() {
        // Not part of the fixture's setup, because some tests need the facade to run with nobody
        // to pay the reward. _ID makes the reward coins, which Coins can then read.
        auto& rewards = rig.engine.CreateObject("Rewards").Add<RewardManager>();
        rewards._ID = RewardManager::Coins;
        return rewards;
    }
    int Coins() { return PlayerProfile(rig.engine.settings()).Coins(); }

    AdsRig rig;
};

TEST_F(AdsManagerTest, TheAssetsIdsOrThePublishedTestIdsAreUsed) {
    // The facade reads the flag while it is being created, so it is set beforehand.
    rig.ids->TestAds = true;
    AdsManager& ads = rig.MakeFacade();
    const services::PrimaryTestIds& test = rig.setup.config.primary.testIds;
    // Both interstitial fields receive the same published id. The second network's ids remain the
    // asset's own, and for that network the test checks its test mode instead.
    EXPECT_EQ(ads.intertestialID, test.interstitial);
    EXPECT_EQ(ads.staticIntertestialID, test.interstitial);
    EXPECT_EQ(ads.bigBannerID, test.banner);
    EXPECT_EQ(ads.appOpenId, test.appOpen);
    EXPECT_EQ(ads.InterstialsAdsPlaceMentID, "second/interstitial/test");
    EXPECT_EQ(ads._adUnitId, "second/rewarded/test");
    EXPECT_TRUE(ads.SecondTestAds);
    EXPECT_TRUE(rig.services().secondAds().testMode());
    EXPECT_EQ(AdsManager::Instance.get(), &ads);
    EXPECT_TRUE(ads.object().persistent());

    rig.Run(2.0);
    EXPECT_TRUE(ads.IsInterstitialLoaded()) << "the test unit loads";
    EXPECT_TRUE(ads.IsStaticInterstitialLoaded());
}

// The flag starts true, so the first call shows something after the 5 s overlay: the
// fresh primary ad if it loaded in time, else the second network's rewarded video. Only
// the primary one raises the reward hook; the second one pays through RewardManager.
struct FirstRewardedCase {
    const char* name;
    // Compared with the 5 s overlay: a load of 1.0 s is in before it ends, one of 8.0 s is not,
    // and the facade has to turn to the second network.
    double primaryLoadSeconds;
    const char* network;
    int hookCalls;
    int coins;
};

class FirstRewardedTest : public AdsManagerTest, public ::testing::WithParamInterface<FirstRewardedCase> {};

TEST_P(FirstRewardedTest, ShowsAfterTheOverlayFromTheNetworkThatHasAnAd) {
    const FirstRewardedCase& c = GetParam();
    // Applied before MakeFacade so that the facade's own requests already take this long.
    rig.setup.config.primary.loadSeconds = c.primaryLoadSeconds;
    AdsManager& ads = rig.MakeFacade();
    Rewards();
    int hook = 0;
    const engine::Subscription hearing = ads.OnUserEarnedReward.Subscribe([&] { ++hook; });
    rig.Run(2.0);

    ads.ShowRewardedAds();
    // 4.8 s and then 0.4 s bracket the overlay's end: still covered and empty at 4.8, an ad on
    // screen and the overlay gone at 5.2.
    rig.Run(4.8);
    EXPECT_TRUE(rig.rewardOverlay->active());
    EXPECT_EQ(rig.fullScreen(), nullptr) << "nothing before the overlay's 5 s";
    rig.Run(0.4);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->network, c.network);
    EXPECT_FALSE(rig.rewardOverlay->active());

    // Waits out the ad from either network, then checks that exactly one way of rewarding was
    // used: one hook call with no coins, or coins with no hook call.
    rig.Run(AdsRig::kRewardedShow + 0.5);
    EXPECT_EQ(rig.fullScreen(), nullptr);
    EXPECT_EQ(hook, c.hookCalls);
    EXPECT_EQ(Coins(), c.coins);
    rig.Run(AdsRig::kSecondLoad + 0.2);
    EXPECT_TRUE(rig.services().localSecond().isReady("second/rewarded/test")) << "the used placement loads again";
}

// The empty first argument leaves the suite without a prefix, and the last one names each test
// after its case. Names must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, FirstRewardedTest,
                         ::testing::Values(FirstRewardedCase{"FreshPrimaryLoad", 1.0, "primary", 1, 0},
                                           FirstRewardedCase{"PrimaryTooSlow", 8.0, "second", 0, RewardManager::kCoinsPerVideo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, ARewardArrivesEvenWhenANewRequestReplacesTheShownAd) {
    AdsManager& ads = Ready();
    int hook = 0;
    const engine::Subscription hearing = ads.OnUserEarnedReward.Subscribe([&] { ++hook; });
    // Requests and shows directly, without the overlay, so the wait is just the load time.
    ads.RequestRewardedVideo();
    rig.Run(AdsRig::kLoad + 0.2);
    ads.ShowPrimaryRewardAds();
    rig.Run(1.0);
    ASSERT_NE(rig.fullScreen(), nullptr);
    // The facade now holds a different ad from the one on screen. The shown ad must still deliver
    // its reward and its close, so its callbacks may not depend on being the facade's current ad.
    ads.RequestRewardedVideo();  // a rewarded button tapped again behind the ad
    rig.Run(AdsRig::kRewardedShow);
    EXPECT_EQ(rig.fullScreen(), nullptr);
    EXPECT_EQ(hook, 1);
    EXPECT_TRUE(rig.engine.log().Contains("HandleRewardedAdClosed event received"));
}

TEST_F(AdsManagerTest, AFailedRewardedLoadMakesTheNextCallOnlyLoad) {
    AdsManager& ads = Ready();
    // Offline, the call returns before it raises the overlay or touches the load flag, so the
    // online call below still finds the flag set.
    rig.internet->Set(false);
    ads.ShowRewardedAds();
    EXPECT_FALSE(rig.rewardOverlay->active()) << "no internet: nothing at all";

    rig.internet->Set(true);
    rig.setup.config.primary.loadSuccessRate = 0;
    // The settings are taken over at installation; changing the config alone would not reach
    // services that are already running.
    rig.services().Install(rig.setup);  // every primary load now fails
    ads.ShowRewardedAds();              // still shows: the flag is from before
    // Six seconds cover the 5 s overlay and the failed load, which clears Isloadrewarded. The
    // second network's video is then given time to finish before the next call.
    rig.Run(6.0);
    EXPECT_FALSE(ads.Isloadrewarded);
    rig.Run(AdsRig::kSecondShow + 1);

    // With the flag cleared, this call requests an ad and raises no overlay. A single step is
    // enough to see that, since the overlay would otherwise be up already.
    ads.ShowRewardedAds();
    rig.Step();
    EXPECT_FALSE(rig.rewardOverlay->active()) << "the last load failed: this call only loads";
}

struct InterstitialCase {
    const char* name;
    // Copied into the asset's SingelInterstialRequest: true means that a used interstitial is not
    // requested again.
    bool single;
};

class InterstitialTest : public AdsManagerTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialTest, AClosedInterstitialIsReplacedUnlessSingleRequest) {
    rig.ids->SingelInterstialRequest = GetParam().single;
    AdsManager& ads = Ready();
    ASSERT_TRUE(ads.IsInterstitialLoaded());

    ads.ShowInterstialAds();
    EXPECT_TRUE(rig.breakOverlay->active());
    // The steps add up to 0.9, 1.2 and 1.6 s. The ad is due at 1 s and the overlay leaves at 1.5
    // s, so each check lies clear of its limit.
    rig.Run(0.9);
    EXPECT_EQ(rig.fullScreen(), nullptr) << "the break comes first";
    rig.Run(0.3);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->format, services::AdKind::Interstitial);
    EXPECT_EQ(rig.fullScreen()->unit, rig.ids->intertestialID);
    rig.Run(0.4);
    EXPECT_FALSE(rig.breakOverlay->active()) << "the break lasts 1.5 s";
    EXPECT_FALSE(ads.IsInterstitialLoaded()) << "a shown ad is used up";

    // Long enough for the ad to close and a replacement to load. In the single-request case there
    // must be neither a replacement nor the close handler's log line.
    rig.Run(AdsRig::kInterstitialShow + AdsRig::kLoad);
    EXPECT_EQ(rig.fullScreen(), nullptr);
    EXPECT_EQ(ads.IsInterstitialLoaded(), !GetParam().single);
    EXPECT_EQ(rig.engine.log().Contains("HandleAdClosed event received"), !GetParam().single);
}

TEST_P(InterstitialTest, AnInterstitialRefusedAtShowTimeIsReplacedUnlessSingleRequest) {
    rig.ids->SingelInterstialRequest = GetParam().single;
    AdsManager& ads = Ready();
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    // Something else already fills the screen, so the loaded interstitial is refused when the
    // break tries to show it. That ad counts as used up, just like one that was closed.
    services::AdScreenItem other;
    other.fullScreen = true;
    const int covering = rig.screen().Add(other);  // the network refuses a second full-screen ad

    ads.ShowInterstialAds();
    rig.Run(1.6);
    EXPECT_TRUE(rig.engine.log().Contains("Interstitial failed to show: Another full-screen ad is on screen."));
    rig.screen().Remove(covering);
    rig.Run(AdsRig::kLoad + 0.2);
    EXPECT_EQ(ads.IsInterstitialLoaded(), !GetParam().single) << "a fresh one, as after a close";

    // The single-request case has no ad left to show. The other one goes on to prove that the
    // replacement can really be shown, not just that it loaded.
    if (GetParam().single) return;
    ads.ShowInterstialAds();
    rig.Run(1.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->format, services::AdKind::Interstitial);
}

INSTANTIATE_TEST_SUITE_P(, InterstitialTest,
                         ::testing::Values(InterstitialCase{"Reloaded", false}, InterstitialCase{"SingleRequest", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, WithNoPrimaryInterstitialTheSecondNetworksIsShown) {
    // No SecondNetworkScript is created here, so this covers the empty break.
    // TheBreakFallsBackToTheSecondNetworksInterstitial in the component tests adds that object and
    // sees its ad.
    rig.setup.config.primary.loadSuccessRate = 0;
    AdsManager& ads = Ready();
    ASSERT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_TRUE(rig.engine.log().Contains("HandleFailedToReceiveAd event received with message: No fill."));

    // Without the second network's object the break still comes and goes, with no ad.
    ads.ShowInterstialAds();
    EXPECT_TRUE(rig.breakOverlay->active());
    rig.Run(1.6);
    EXPECT_FALSE(rig.breakOverlay->active());
    EXPECT_EQ(rig.fullScreen(), nullptr);
}

// Two separate ways for the facade to be off: the asset exists but says so, or no asset is
// registered at all. In the second case adsEnabled stays true, so the missing asset alone must be
// the cause.
struct DisabledCase {
    const char* name;
    bool asset;
    bool adsEnabled;
};

class DisabledFacadeTest : public AdsManagerTest, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledFacadeTest, ShowsNoOverlayAndNoAd) {
    rig.ids->adsEnabled = GetParam().adsEnabled;
    AdsManager& ads = rig.MakeFacade(GetParam().asset);
    rig.Run(2.0);
    EXPECT_FALSE(ads.adsEnabled);
    // Calls several ways of showing an ad in a row. None may raise an overlay, and nothing may
    // turn up later.
    ads.ShowInterstialAds();
    ads.ShowRewardedAds();
    ads.ShowIntertitialSecond();
    ads.TopBannerPrimary();
    rig.Step();
    EXPECT_FALSE(rig.breakOverlay->active());
    EXPECT_FALSE(rig.rewardOverlay->active());
    // Longer than the 5 s overlay delay, so an ad queued in spite of the switch would be on screen
    // by now.
    rig.Run(6.0);
    EXPECT_TRUE(rig.screen().items().empty());
    EXPECT_FALSE(rig.services().secondAds().started());
    // Only the missing asset is worth a log line; being switched off is a normal setting and is
    // not reported.
    EXPECT_EQ(rig.engine.log().Contains("Ads stay disabled"), !GetParam().asset);
}

INSTANTIATE_TEST_SUITE_P(, DisabledFacadeTest,
                         ::testing::Values(DisabledCase{"SwitchedOff", true, false}, DisabledCase{"NoAsset", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bad id turns off only the ads it names, and says so once, naming the field.
TEST_F(AdsManagerTest, ABadIdTurnsOffOnlyItsOwnAds) {
    // Every field is given, so that only the bad ones are reported. bannerID is a number where the
    // others are strings, and intertestialID is the other id expected to be rejected.
    nlohmann::json asset = {{"TestAds", false},
                            {"appID", rig.ids->appID},
                            {"bannerID", 456},
                            {"bigBannerID", rig.ids->bigBannerID},
                            {"adeptiveBannerID", rig.ids->adeptiveBannerID},
                            {"intertestialID", ""},
                            {"staticIntertestialID", rig.ids->staticIntertestialID},
                            {"rewadedAdId", rig.ids->rewadedAdId},
                            {"appOpenID", rig.ids->appOpenID},
                            {"rewardedInterstitialID", rig.ids->rewardedInterstitialID},
                            {"SecondAdsID", rig.ids->SecondAdsID},
                            {"InterstialPlaceMentID", rig.ids->InterstialPlaceMentID},
                            {"RewardedPlacementId", rig.ids->RewardedPlacementId}};
    engine::ContentDocument document;
    // Parse returns something that tests true on an error, hence ASSERT_FALSE for success.
    ASSERT_FALSE(engine::ContentReader().Parse(asset.dump(), "Ad ids.json", document));
    auto parsed = AdsIDS::FromContent(document.root());
    AdsIDS::Resources().Register(AdsIDS::kResourceName, parsed);
    // False keeps the rig from supplying its own asset, so the facade finds the one registered
    // just above.
    AdsManager& ads = rig.MakeFacade(false);
    rig.Run(2.0);

    EXPECT_TRUE(ads.adsEnabled);
    EXPECT_EQ(rig.engine.log().Count("at bannerID:"), 1u);
    EXPECT_EQ(rig.engine.log().Count("at intertestialID:"), 1u);
    // Counts every match of "at " in the log, so any new log message containing that text would
    // break this check as well.
    EXPECT_EQ(rig.engine.log().Count("at "), 2u) << "the good ids say nothing";
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_FALSE(rig.engine.log().Contains("HandleFailedToReceiveAd")) << "an id that is off is not even asked for";
    EXPECT_TRUE(ads.IsStaticInterstitialLoaded());
    EXPECT_TRUE(rig.services().secondAds().started());

    // Both banners are asked for, but the standard one has no usable id. One banner carrying the
    // big banner's unit shows that the bad id did not affect its neighbour.
    ads.TopBannerPrimary();
    ads.Show_Big_Banner();
    rig.Run(AdsRig::kLoad + 0.2);
    ASSERT_EQ(rig.screen().banners().size(), 1u) << "the medium rectangle only";
    EXPECT_EQ(rig.screen().banners()[0].unit, rig.ids->bigBannerID);

    ads.ShowRewardedAds();
    rig.Run(5.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->unit, rig.ids->rewadedAdId);
}

// The game under a full-screen ad: taps do not reach its buttons and its sound is off,
// both back as soon as the ad closes. The game's own volume setting is never touched.
TEST_F(AdsManagerTest, AFullScreenAdCoversTheGamesTapsAndSound) {
    engine::SceneObject& canvas = rig.engine.CreateObject("Canvas");
    canvas.Add<engine::Canvas>();
    engine::SceneObject& play = rig.engine.CreateObject("Play", &canvas);
    auto& rect = play.Add<engine::UiRect>();
    rect.size = {200, 80};
    play.Add<engine::Image>();
    int clicks = 0;
    auto& button = play.Add<engine::Button>();
    button.onClick.AddListener(button, [&] { ++clicks; });
    auto& audio = rig.engine.System<engine::Audio>();
    audio.SetListenerVolume(0.7f);
    // Replays the recorded audio events and returns the last volume sent to the output, or 1 if
    // there was none. This is what the player hears, as opposed to the setting read by
    // listenerVolume.
    auto heard = [&] {
        float volume = 1;
        for (const engine::AudioEvent& e : audio.recorder()->events()) {
            if (e.kind == engine::AudioEventKind::ListenerVolume) volume = e.volume;
        }
        return volume;
    };
    auto& taps = rig.engine.System<engine::UiInput>();

    AdsManager& ads = Ready();
    ads.ShowInterstialAds();
    rig.Run(1.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_FALSE(taps.TapPath("Canvas/Play").acted());
    EXPECT_EQ(clicks, 0);
    // The output is silent while the setting still reads 0.7. Muting through the setting would
    // lose the player's value, and there would be nothing to go back to after the ad.
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.7f);

    // The ad started about 1 s into the break, so at 1.2 s plus its full length it has closed.
    rig.Run(AdsRig::kInterstitialShow);
    ASSERT_EQ(rig.fullScreen(), nullptr);
    EXPECT_TRUE(taps.TapPath("Canvas/Play").acted());
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(heard(), 0.7f);
}

// ---- app-open ----

TEST_F(AdsManagerTest, AnAppOpenAdExpiresAtExactlyFourHours) {
    // With OpenApp off, the only app-open ads in this test are those it asks for itself.
    rig.ids->OpenApp = false;
    AdsManager& ads = Ready();
    ads.LoadAd();
    rig.Run(AdsRig::kLoad + 0.2);
    ASSERT_TRUE(ads.ad);
    EXPECT_TRUE(rig.engine.log().Contains("App open ad loaded"));

    // One second short of four hours the ad still counts as available. The next second brings it
    // to the limit, and the limit itself already counts as expired.
    rig.clock->Advance(4h - 1s);
    EXPECT_TRUE(ads.IsAdAvailable());
    rig.clock->Advance(1s);
    EXPECT_FALSE(ads.IsAdAvailable()) << "4 hours old is too old";
    ads.ShowAdIfAvailable();
    rig.Run(0.5);
    EXPECT_EQ(rig.fullScreen(), nullptr);
}

TEST_F(AdsManagerTest, NoSecondAppOpenAdStartsWhileOneIsOnScreen) {
    rig.ids->OpenApp = false;
    AdsManager& ads = Ready();
    ads.ShowAppOpen();
    EXPECT_TRUE(rig.featureOverlay->active());
    rig.Run(5.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->format, services::AdKind::AppOpen);
    EXPECT_FALSE(rig.featureOverlay->active());
    EXPECT_TRUE(ads.isShowingAd);
    // Remembers the item's id, because a second app-open ad would have the same format and could
    // not be told apart by that.
    const int first = rig.fullScreen()->id;

    // The second call loads an ad and waits out its own overlay while the first is still up. It
    // must then hold the new ad back without trying to present it, since an attempt would log a
    // failure.
    ads.ShowAppOpen();
    rig.Run(5.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->id, first);
    EXPECT_TRUE(ads.ad) << "the new one waits, not shown";
    EXPECT_FALSE(rig.engine.log().Contains("Failed to present the ad"));

    // The first ad started at about 5.0 s and has been up for roughly 5.4 s. The remaining time
    // takes it just past its end. This needs kAppOpenShow to be longer than 5.4 s, or the ad would
    // be gone before the id check.
    rig.Run(AdsRig::kAppOpenShow - 5.2 + 0.2);
    EXPECT_EQ(rig.fullScreen(), nullptr);
    // The facade already holds the second ad here, so the flag has to be cleared by the first ad's
    // own callback. If it stayed set, no later app-open ad could start.
    EXPECT_FALSE(ads.isShowingAd) << "the shown ad's dismissal still arrives";
    EXPECT_TRUE(rig.engine.log().Contains("Closed app open ad"));
}

struct ForegroundCase {
    const char* name;
    bool openApp;
    bool online;
    bool shows;
};

class ForegroundTest : public AdsManagerTest, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundTest, ComingBackShowsAnAppOpenAdOnlyWhenAllowed) {
    rig.ids->OpenApp = GetParam().openApp;
    Ready();
    // Changed only after Ready, so the first loads succeed in every case and the offline case
    // differs just in the return to the game.
    rig.internet->Set(GetParam().online);
    auto& app = rig.engine.System<engine::Platform>();
    app.SetInForeground(false);
    rig.Run(1.0);
    app.SetInForeground(true);
    // A tenth of a second is enough for the overlay to appear, and the 5.2 s after it pass the
    // moment when the ad is due.
    rig.Run(0.1);
    EXPECT_EQ(rig.featureOverlay->active(), GetParam().shows);
    rig.Run(5.2);
    const services::AdScreenItem* shown = rig.fullScreen();
    // The pointer is null when nothing is shown, so it is tested first. A full-screen ad of
    // another format does not count as a pass.
    EXPECT_EQ(shown != nullptr && shown->format == services::AdKind::AppOpen, GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(, ForegroundTest,
                         ::testing::Values(ForegroundCase{"OpenApp", true, true, true},
                                           ForegroundCase{"OpenAppCleared", false, true, false},
                                           ForegroundCase{"Offline", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the second network's completions ----

struct CompletionCase {
    const char* name;
    const char* placement;
    services::ShowResult state;
    bool grants;
};

// Hands the facade an ending directly and shows no ad, so that outcomes such as a skip or a
// failure can be tried on demand.
class SecondCompletionTest : public AdsManagerTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(SecondCompletionTest, GrantsOnlyACompletedViewOfTheRewardedPlacement) {
    AdsManager& ads = Ready();
    Rewards();
    int hook = 0;
    const engine::Subscription hearing = ads.OnUserEarnedReward.Subscribe([&] { ++hook; });
    ads.ShowEnded(GetParam().placement, GetParam().state);
    // A grant needs both the rewarded placement and a completed view. Each of the three refusing
    // cases breaks just one of these conditions.
    EXPECT_EQ(Coins(), GetParam().grants ? RewardManager::kCoinsPerVideo : 0);
    EXPECT_EQ(hook, 0) << "the hook is the primary network's alone";
}

INSTANTIATE_TEST_SUITE_P(
    , SecondCompletionTest,
    ::testing::Values(CompletionCase{"Completed", "second/rewarded/test", services::ShowResult::Completed, true},
                      CompletionCase{"Skipped", "second/rewarded/test", services::ShowResult::Skipped, false},
                      CompletionCase{"Unknown", "second/rewarded/test", services::ShowResult::Failed, false},
                      CompletionCase{"OtherPlacement", "second/interstitial/test", services::ShowResult::Completed, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Rewards is deliberately not called: the ending must be handled without a RewardManager, and the
// facade must not pay the coins itself.
TEST_F(AdsManagerTest, ACompletedSecondVideoWithoutRewardManagerGrantsNothing) {
    AdsManager& ads = Ready();
    ads.ShowEnded("second/rewarded/test", services::ShowResult::Completed);
    EXPECT_EQ(Coins(), 0);
}

// ---- threads ----

TEST_F(AdsManagerTest, WorkerThreadAnswersReachTheFacadeOnlyOnTheFrameLoop) {
    // Answers now come from a worker thread in real time, so the load time is cut to 0.01 s and
    // the test waits on a real clock.
    rig.setup.config.timing = services::ServiceTiming::Worker;
    rig.setup.config.primary.loadSeconds = 0.01;
    std::thread::id loadedOn;
    // Notes which thread the load handler's log line is written on. A default thread id matches no
    // running thread, so the comparison at the end also fails if the line never came.
    rig.engine.log().SetSink([&](const engine::LogLine& line) {
        if (line.text == "HandleAdLoaded event received") loadedOn = std::this_thread::get_id();
    });
    AdsManager& ads = rig.MakeFacade();
    rig.Step();  // Start: the requests go out

    // Waits for the answers of the normal and the static interstitial. The deadline turns a lost
    // answer into a failed assertion instead of a test that hangs.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (rig.engine.mainThread().pending() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(rig.engine.mainThread().pending(), 2u) << "both interstitial answers are waiting";
    EXPECT_FALSE(ads.IsInterstitialLoaded()) << "not before the frame loop takes them";

    // One frame takes the queued answers and runs their handlers on this thread. Only then may the
    // facade's state change, so the rest of the game can read it without locks.
    rig.Step();
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    EXPECT_EQ(loadedOn, std::this_thread::get_id());
}

// ---- banners ----

TEST_F(AdsManagerTest, BannersReplaceEachOtherAndGoWhenDestroyed) {
    AdsManager& ads = Ready();
    ads.TopBannerPrimary();
    ads.Show_Big_Banner();
    rig.Run(AdsRig::kLoad + 0.2);
    ASSERT_EQ(rig.screen().banners().size(), 2u);

    // The adaptive banner takes the standard one's place while the medium rectangle stays, so the
    // count remains 2 and does not become 3.
    ads.TopAdeptiveBanner();
    rig.Run(AdsRig::kLoad + 0.2);
    ASSERT_EQ(rig.screen().banners().size(), 2u) << "one standard or adaptive banner at a time";
    EXPECT_TRUE(rig.engine.log().Contains("Ad Height: "));

    // Each call removes its own kind of banner, so both are needed to empty the screen. No frame
    // runs in between, so removal has to be immediate.
    ads.DestorySmallBanner();
    ads.DestorybIGBanner();
    EXPECT_TRUE(rig.screen().banners().empty());
    EXPECT_FALSE(ads.bannerView);
}

}  // namespace
}  // namespace game
