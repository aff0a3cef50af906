/*
 * Drives LocalPrimaryAdNetwork on simulated time and checks what its ads report and what the rig's
 * screen shows. A test builds a network from Settings through Make, asks for an ad, moves time on,
 * then compares recorded events or screen items. Answers and events are posted to the rig's queue,
 * so a test has to run, settle or drain it before looking at them, while a show reaches the screen
 * within the call. Networks made in one test share its rig, so a view, display or connection
 * setting carries over between cases in a loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/ServiceRig.h"
#include "services/primary/local/LocalPrimaryAdNetwork.h"

namespace services {
namespace {

using testing::ServiceRig;

constexpr const char* kUnit = "primary/test/unit";
constexpr const char* kOtherUnit = "primary/test/other";

// Gives each test its own copy to alter. Rates of 1 make loads and rewards certain, so a test that
// wants a failure changes one value. The Run calls below are measured against these delays: 0.5 s
// to start, 1 s to load.
PrimaryNetworkSettings Settings() {
    PrimaryNetworkSettings s;
    s.initSeconds = 0.5;
    s.loadSeconds = 1;
    s.loadSuccessRate = 1;
    // Interstitials use the 3 and rewarded ads the 5: the tests find them still showing at 2.9 s
    // and 4.9 s and gone 0.1 s later.
    s.showSeconds = {3, 5, 6, 2};
    s.rewardedCompletionRate = 1;
    s.rewardType = "coins";
    s.rewardAmount = 25;
    s.paidCurrencyCode = "EUR";
    s.paidValueMicros = 1234;
    s.bannerClickSeconds = 2;
    return s;
}

// Keeps what a load handed back.
template <typename Ad>
struct Loaded {
    std::unique_ptr<Ad> ad;
    std::optional<AdFailure> error;
    int calls = 0;
    // The returned function holds a plain pointer to this object, so the Loaded must stay alive
    // and at the same address until the answer arrives. The ad is moved in, which makes the Loaded
    // its owner.
    LoadDone<Ad> callback() {
        return [this](std::unique_ptr<Ad> a, std::optional<AdFailure> e) {
            ad = std::move(a);
            error = std::move(e);
            ++calls;
        };
    }
};

// Writes every event of a full-screen ad into one ordered list.
void Record(FullScreenAd& ad, std::vector<std::string>& events) {
    // The handlers keep a reference to the caller's list, so it has to exist while events can
    // still be delivered. One shared list lets a test compare order across different events.
    ad.Shown.Subscribe(ad, [&] { events.push_back("opened"); });
    ad.Impression.Subscribe(ad, [&] { events.push_back("impression"); });
    ad.Paid.Subscribe(ad, [&](const Revenue& v) { events.push_back("paid " + v.currency + " " + std::to_string(v.micros)); });
    ad.Clicked.Subscribe(ad, [&] { events.push_back("clicked"); });
    ad.ShowFailed.Subscribe(ad, [&](const AdFailure& e) { events.push_back("failed " + std::string(ToString(e.reason))); });
    ad.Closed.Subscribe(ad, [&] { events.push_back("closed"); });
}

class PrimaryNetworkTest : public ::testing::Test {
protected:
    std::unique_ptr<LocalPrimaryAdNetwork> Make(PrimaryNetworkSettings settings = Settings(), std::uint64_t seed = 7) {
        return std::make_unique<LocalPrimaryAdNetwork>(rig.context(), settings, seed);
    }
    // Declared without a general body: an ad type other than the two specialised below needs its
    // own before it can be used here.
    template <typename Ad>
    std::unique_ptr<Ad> LoadNow(LocalPrimaryAdNetwork& network);

    ServiceRig rig;
};

template <>
std::unique_ptr<InterstitialAd> PrimaryNetworkTest::LoadNow(LocalPrimaryAdNetwork& network) {
    // The answer writes into this local, so Run has to cover the whole load delay. With
    // loadSeconds above 1 the answer would come after the return and write to a dead object. A
    // failed load returns null.
    Loaded<InterstitialAd> loaded;
    network.LoadInterstitial(kUnit, {}, loaded.callback());
    rig.Run(1);
    return std::move(loaded.ad);
}

template <>
std::unique_ptr<RewardedAd> PrimaryNetworkTest::LoadNow(LocalPrimaryAdNetwork& network) {
    Loaded<RewardedAd> loaded;
    network.LoadRewarded(kUnit, {}, loaded.callback());
    rig.Run(1);
    return std::move(loaded.ad);
}

// Splits the one-second delay as 0.99 + 0.01 and does the last step by hand, so that the moment
// the answer falls due can be told apart from its delivery.
TEST_F(PrimaryNetworkTest, LoadAnswersAfterItsDelayAndOnlyWhenTheFrameLoopRuns) {
    auto network = Make();
    Loaded<InterstitialAd> loaded;
    network->LoadInterstitial(kUnit, {}, loaded.callback());

    rig.Run(0.99);
    EXPECT_EQ(loaded.calls, 0);
    rig.scheduler->Advance(0.01);  // due now, but only posted to the frame queue
    EXPECT_EQ(loaded.calls, 0);
    EXPECT_EQ(rig.queue.pending(), 1u);
    rig.queue.Drain();
    ASSERT_EQ(loaded.calls, 1);
    ASSERT_TRUE(loaded.ad);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.ad->id(), kUnit);
    EXPECT_TRUE(loaded.ad->ready());
}

// Each row has its own network, and the third is the counter-check that an odd-looking unit still
// loads. Refusals arrive through the same callback as a success.
TEST_F(PrimaryNetworkTest, LoadFailsForEachReason) {
    struct Case {
        const char* name;
        std::string unit;
        bool online;
        double successRate;
        std::optional<FailureReason> expected;  // none: the ad loads
    };
    const Case cases[] = {
        {"offline", kUnit, false, 1, FailureReason::Offline},
        {"empty unit", "", true, 1, FailureReason::BadRequest},
        {"any other text is an id", "not/a/known-shape", true, 1, std::nullopt},
        {"no fill", kUnit, true, 0, FailureReason::NoFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.internet->Set(c.online);
        auto settings = Settings();
        settings.loadSuccessRate = c.successRate;
        auto network = Make(settings);
        Loaded<RewardedAd> loaded;
        network->LoadRewarded(c.unit, {}, loaded.callback());
        rig.Run(1);
        ASSERT_EQ(loaded.calls, 1);
        if (!c.expected) {
            EXPECT_TRUE(loaded.ad) << "an ad id is any non-empty setting";
            continue;
        }
        EXPECT_FALSE(loaded.ad);
        ASSERT_TRUE(loaded.error);
        EXPECT_EQ(loaded.error->reason, *c.expected);
        EXPECT_FALSE(loaded.error->message.empty());
    }
}

// A failure rate of one stage and kind strikes that stage and kind only.
TEST_F(PrimaryNetworkTest, FailureRatesStrikeTheirOwnStageAndKind) {
    struct Case {
        const char* name;
        double AdKindRates::*load;
        double AdKindRates::*show;
        bool interstitialLoads, interstitialShows, rewardedLoads, bannerLoads;
    };
    // In the load banner row the interstitial loads and shows, the rewarded ad loads and the
    // banner alone fails. The last row raises a rate for a kind not used here, so the three ads
    // must be unaffected.
    const Case cases[] = {
        {"load interstitial", &AdKindRates::interstitial, nullptr, false, false, true, true},
        {"load banner", &AdKindRates::banner, nullptr, true, true, true, false},
        {"show interstitial", nullptr, &AdKindRates::interstitial, true, false, true, true},
        {"show app open", nullptr, &AdKindRates::appOpen, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = Settings();
        if (c.load) settings.failureRates.load.*c.load = 1;
        if (c.show) settings.failureRates.show.*c.show = 1;
        auto network = Make(settings);
        Loaded<InterstitialAd> interstitial;
        network->LoadInterstitial(kUnit, {}, interstitial.callback());
        auto rewarded = LoadNow<RewardedAd>(*network);
        auto banner = network->CreateBanner(kUnit, BannerSize::Standard(), BannerPlace::Top);
        banner->LoadAd({});
        rig.Run(1);
        EXPECT_EQ(interstitial.ad != nullptr, c.interstitialLoads);
        EXPECT_EQ(interstitial.error.has_value(), !c.interstitialLoads);
        if (interstitial.error) {
            EXPECT_EQ(interstitial.error->reason, FailureReason::Internal);
        }
        EXPECT_EQ(rewarded != nullptr, c.rewardedLoads);
        EXPECT_EQ(banner->loaded(), c.bannerLoads);
        if (!interstitial.ad) continue;

        std::vector<std::string> events;
        Record(*interstitial.ad, events);
        interstitial.ad->Show();
        rig.Run(0.1);
        EXPECT_EQ(rig.screen->IsFullScreenShowing(), c.interstitialShows);
        if (!c.interstitialShows) {
            EXPECT_EQ(events, (std::vector<std::string>{"failed InternalError"}));
            EXPECT_FALSE(interstitial.ad->ready()) << "a refused ad is used up";
        }
        // Lets a 3 s interstitial leave the shared screen. Left there, it would get in the way of
        // the next row's show.
        rig.Run(5);
    }
}

// The tests above load without calling Start; it is a start that ran and failed that makes later
// loads fail. The 0.5 s run matches initSeconds.
TEST_F(PrimaryNetworkTest, AFailedStartFailsTheLoadsAfterIt) {
    auto settings = Settings();
    settings.failureRates.init = 1;
    auto network = Make(settings);
    std::optional<StartResult> started;
    network->Start([&](const StartResult& r) { started = r; });
    rig.Run(0.5);
    ASSERT_TRUE(started);
    EXPECT_FALSE(started->ready);
    EXPECT_FALSE(network->started());
    Loaded<InterstitialAd> loaded;
    network->LoadInterstitial(kUnit, {}, loaded.callback());
    rig.Run(1);
    ASSERT_TRUE(loaded.error);
    EXPECT_NE(loaded.error->message.find("failed to initialise"), std::string::npos);
}

TEST_F(PrimaryNetworkTest, SuccessRateIsSeededAndHonoured) {
    auto outcomes = [&](std::uint64_t seed) {
        auto settings = Settings();
        settings.loadSuccessRate = 0.5;
        auto network = Make(settings, seed);
        // Sized once and not grown afterwards, since each callback points at its own element and a
        // reallocation would leave those pointers dangling.
        std::vector<Loaded<InterstitialAd>> loads(60);
        for (auto& l : loads) network->LoadInterstitial(kUnit, {}, l.callback());
        rig.Run(1);
        std::string pattern;
        for (const auto& l : loads) pattern += l.ad ? '1' : '0';
        return pattern;
    };
    const std::string first = outcomes(42);
    EXPECT_EQ(outcomes(42), first);
    EXPECT_NE(outcomes(43), first);
    const auto successes = std::count(first.begin(), first.end(), '1');
    // A rate of 0.5 gives about 30 of 60, with a standard deviation near 3.9, so the 16 to 44
    // allowed is a wide band. With a fixed seed the count does not change between runs.
    EXPECT_GT(successes, 15);
    EXPECT_LT(successes, 45);
}

TEST_F(PrimaryNetworkTest, InterstitialOpensStaysForItsShowTimeAndClosesOnce) {
    auto network = Make();
    auto ad = LoadNow<InterstitialAd>(*network);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    Record(*ad, events);

    // The screen item appears and ready turns false inside Show, while the events wait for Settle.
    ad->Show();
    ASSERT_NE(rig.screen->fullScreen(), nullptr);
    EXPECT_EQ(rig.screen->fullScreen()->format, AdKind::Interstitial);
    EXPECT_EQ(rig.screen->fullScreen()->unit, kUnit);
    EXPECT_FALSE(ad->ready());
    rig.Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid EUR 1234"}));

    rig.Run(2.9);
    EXPECT_TRUE(rig.screen->IsFullScreenShowing());
    rig.Run(0.1);
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
    EXPECT_EQ(events.back(), "closed");

    ad->Show();  // an ad shows once
    rig.Settle();
    EXPECT_EQ(events.back(), "failed AdAlreadyUsed");
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
}

TEST_F(PrimaryNetworkTest, RewardedViewGrantsBeforeClosingOnlyWhenWatchedToTheEnd) {
    for (double completion : {1.0, 0.0}) {
        SCOPED_TRACE(completion);
        auto settings = Settings();
        settings.rewardedCompletionRate = completion;
        auto network = Make(settings);
        auto ad = LoadNow<RewardedAd>(*network);
        ASSERT_TRUE(ad);
        std::vector<std::string> events;
        Record(*ad, events);
        ad->Show([&](const Reward& r) { events.push_back("reward " + r.kind + " " + std::to_string(int(r.amount))); });
        rig.Run(5);
        ASSERT_GE(events.size(), 2u);
        if (completion == 1.0) {
            EXPECT_EQ(events[events.size() - 2], "reward coins 25");
        } else {
            EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.starts_with("reward"); }), 0);
        }
        EXPECT_EQ(events.back(), "closed");
    }
}

// Plays the viewer one second into a five-second ad, through the screen item's id. The completion
// rate is 1, so the missing reward comes from the early close and not from chance.
TEST_F(PrimaryNetworkTest, ClosingEarlySkipsTheRewardAndAClickIsReported) {
    auto network = Make();
    auto ad = LoadNow<RewardedAd>(*network);
    std::vector<std::string> events;
    Record(*ad, events);
    bool rewarded = false;
    ad->Show([&](const Reward&) { rewarded = true; });
    rig.Run(1);
    const int id = rig.screen->fullScreen()->id;
    EXPECT_TRUE(rig.screen->Click(id));
    EXPECT_TRUE(rig.screen->Close(id));
    rig.Settle();
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
    EXPECT_EQ(events.back(), "closed");
    EXPECT_NE(std::find(events.begin(), events.end(), "clicked"), events.end());
    rig.Run(10);  // the timed close finds it already closed
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 1);
}

// The first ad holds the screen for 3 s. A show refused for that reason leaves the second ad
// ready, unlike an InternalError refusal, which uses the ad up.
TEST_F(PrimaryNetworkTest, OnlyOneFullScreenAdAtATime) {
    auto network = Make();
    auto first = LoadNow<InterstitialAd>(*network);
    auto second = LoadNow<InterstitialAd>(*network);
    std::vector<std::string> events;
    Record(*second, events);
    first->Show();
    second->Show();
    rig.Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"failed AnotherAdShowing"}));
    EXPECT_TRUE(second->ready());  // it may still be shown later
    rig.Run(3);
    second->Show();
    EXPECT_TRUE(rig.screen->IsFullScreenShowing());
}

// Dropping the ad object silences its callbacks, the reward included, yet the view keeps the
// screen for its full 5 s. A destroyed ad does not get there: Show after Destroy leaves the screen
// empty.
TEST_F(PrimaryNetworkTest, ADroppedOrDestroyedAdGoesQuietButLeavesTheScreenOnTime) {
    auto network = Make();
    auto ad = LoadNow<RewardedAd>(*network);
    int calls = 0;
    ad->Closed.Subscribe(*ad, [&] { ++calls; });
    ad->Show([&](const Reward&) { ++calls; });
    ad.reset();
    rig.Run(4.9);
    EXPECT_TRUE(rig.screen->IsFullScreenShowing());
    rig.Run(0.1);
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
    EXPECT_EQ(calls, 0);

    auto destroyed = LoadNow<InterstitialAd>(*network);
    destroyed->Destroy();
    EXPECT_FALSE(destroyed->ready());
    destroyed->Show();
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
}

// The network is gone before the load is due, so both the pending answer and the ad it delivers
// have to work without it, down to the timed close after 3 s.
TEST_F(PrimaryNetworkTest, CallbacksOutliveTheNetwork) {
    auto network = Make();
    Loaded<InterstitialAd> loaded;
    network->LoadInterstitial(kUnit, {}, loaded.callback());
    network.reset();
    rig.Run(1);
    ASSERT_TRUE(loaded.ad);
    loaded.ad->Show();
    rig.Run(3);
    EXPECT_FALSE(rig.screen->IsFullScreenShowing());
}

TEST_F(PrimaryNetworkTest, AppOpenAdCarriesItsLoadTimeAndOrientation) {
    auto network = Make();
    Loaded<OpeningAd> loaded;
    network->LoadAppOpen(kUnit, ScreenOrientation::Landscape, {}, loaded.callback());
    // This clock is separate from the scheduler: three minutes pass here with the one-second load
    // still pending. A time taken at the request would be three minutes behind arrival and fail
    // the comparison.
    rig.clock.Advance(std::chrono::minutes(3));  // the answer is stamped when it arrives
    const auto arrival = rig.clock.UtcNow();
    rig.Run(1);
    ASSERT_TRUE(loaded.ad);
    EXPECT_EQ(loaded.ad->loadTime(), arrival);
    EXPECT_EQ(loaded.ad->orientation(), ScreenOrientation::Landscape);
    loaded.ad->Show();
    EXPECT_EQ(rig.screen->fullScreen()->format, AdKind::AppOpen);
}

// Checks the 0.5 s delay from both sides, at 0.4 and at 0.5. A Start on a network already started
// is answered too, without a second delay, which brings the count to 2.
TEST_F(PrimaryNetworkTest, StartCompletesAfterItsDelay) {
    auto network = Make();
    int completions = 0;
    network->Start([&](const StartResult& s) { completions += s.ready ? 1 : 0; });
    rig.Run(0.4);
    EXPECT_FALSE(network->started());
    rig.Run(0.1);
    EXPECT_TRUE(network->started());
    network->Start([&](const StartResult&) { ++completions; });
    rig.Settle();
    EXPECT_EQ(completions, 2);
}

// Sizes are in density-independent units, one pixel each at 160 dpi. At 320 dpi they double, so
// standard 320 x 50 becomes 640 x 100. Both 108-pixel adaptive heights are 54 units, 15 percent of
// the 360-unit shorter side; in the last row that share of 2400 would be 360, and the height stops
// at 90.
TEST_F(PrimaryNetworkTest, BannerSizesFollowDensityAndOrientation) {
    struct Case {
        const char* name;
        DisplayInfo screen;
        BannerSize size;
        float width, height;
    };
    const Case cases[] = {
        {"standard at 320 dpi", {1280, 720, 320}, BannerSize::Standard(), 640, 100},
        {"medium rectangle at 320 dpi", {1280, 720, 320}, BannerSize::Rectangle(), 600, 500},
        {"smart banner takes the width", {1280, 720, 320}, BannerSize::FullWidth(), 1280, 100},
        {"standard at 160 dpi", {1280, 720, 160}, BannerSize::Standard(), 320, 50},
        {"adaptive landscape", {1280, 720, 320}, {BannerSize::Type::Adaptive, BannerSize::kFullWidth, 0}, 1280, 108},
        {"adaptive portrait", {720, 1280, 320}, {BannerSize::Type::Adaptive, BannerSize::kFullWidth, 0}, 720, 108},
        {"adaptive wide portrait caps", {2400, 3000, 160}, {BannerSize::Type::Adaptive, BannerSize::kFullWidth, 0}, 2400, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.display->Set(c.screen);
        auto network = Make();
        auto banner = network->CreateBanner(kUnit, c.size, BannerPlace::Bottom);
        EXPECT_FLOAT_EQ(banner->widthPixels(), c.width);
        EXPECT_FLOAT_EQ(banner->heightPixels(), c.height);
    }
    rig.display->Set({1280, 720, 320});
    const BannerSize adaptive = Make()->AdaptiveBannerSize(400);
    EXPECT_EQ(adaptive.type, BannerSize::Type::Adaptive);
    EXPECT_EQ(adaptive.width, 400);
}

// A loaded banner comes on screen by itself, with no Show call. Hide and Show toggle it without a
// new load, and Destroy is final: the later LoadAd brings nothing back. Dropping the object clears
// the screen at once, where a dropped full-screen ad stays until its time is up.
TEST_F(PrimaryNetworkTest, BannerIsOnScreenWhileLoadedShownAndAlive) {
    auto network = Make();
    auto banner = network->CreateBanner(kUnit, BannerSize::Standard(), BannerPlace::TopLeft);
    std::vector<std::string> events;
    banner->Loaded.Subscribe(*banner, [&] { events.push_back("loaded"); });
    banner->Impression.Subscribe(*banner, [&] { events.push_back("impression"); });
    banner->Paid.Subscribe(*banner, [&](const Revenue&) { events.push_back("paid"); });
    banner->LoadAd({});
    EXPECT_TRUE(rig.screen->banners().empty());
    rig.Run(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid"}));
    ASSERT_EQ(rig.screen->banners().size(), 1u);
    EXPECT_EQ(rig.screen->banners()[0].position, BannerPlace::TopLeft);
    EXPECT_FLOAT_EQ(rig.screen->banners()[0].widthPixels, 640);

    banner->SetPosition(BannerPlace::Centre);
    EXPECT_EQ(rig.screen->banners()[0].position, BannerPlace::Centre);
    banner->Hide();
    EXPECT_TRUE(rig.screen->banners().empty());
    banner->Show();
    EXPECT_EQ(rig.screen->banners().size(), 1u);
    banner->Destroy();
    EXPECT_TRUE(rig.screen->banners().empty());
    banner->LoadAd({});
    rig.Run(1);
    EXPECT_TRUE(rig.screen->banners().empty());

    auto dropped = network->CreateBanner(kOtherUnit, BannerSize::Standard(), BannerPlace::Top);
    dropped->LoadAd({});
    rig.Run(1);
    EXPECT_EQ(rig.screen->banners().size(), 1u);
    dropped.reset();
    EXPECT_TRUE(rig.screen->banners().empty());
}

// The same banner object fails offline and then loads once the connection is back, so a failure
// does not use it up. A click gives clicked and opened together, and closed follows after the 2 s
// of bannerClickSeconds.
TEST_F(PrimaryNetworkTest, BannerLoadFailureAndClickThrough) {
    rig.internet->Set(false);
    auto network = Make();
    auto banner = network->CreateBanner(kUnit, BannerSize::Standard(), BannerPlace::Top);
    std::vector<std::string> events;
    banner->LoadFailed.Subscribe(*banner, [&](const AdFailure& e) { events.push_back(std::string(ToString(e.reason))); });
    banner->Clicked.Subscribe(*banner, [&] { events.push_back("clicked"); });
    banner->Shown.Subscribe(*banner, [&] { events.push_back("opened"); });
    banner->Closed.Subscribe(*banner, [&] { events.push_back("closed"); });
    banner->LoadAd({});
    rig.Run(1);
    EXPECT_EQ(events, (std::vector<std::string>{"NetworkError"}));
    EXPECT_FALSE(banner->loaded());
    EXPECT_TRUE(rig.screen->banners().empty());

    rig.internet->Set(true);
    banner->LoadAd({});
    rig.Run(1);
    events.clear();
    ASSERT_TRUE(rig.screen->Click(rig.screen->banners()[0].id));
    rig.Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "opened"}));
    rig.Run(2);
    EXPECT_EQ(events.back(), "closed");
}

// Notify is called on another thread, and the handler still runs where the queue is drained.
// Joining first means both changes are already posted, so an empty list shows they were held back
// and not merely late.
TEST_F(PrimaryNetworkTest, AppStateChangesFromAnyThreadArriveOnTheFrameLoop) {
    auto network = Make();
    std::vector<AppState> seen;
    const engine::Subscription listening = network->lifecycle().Changed.Subscribe([&](AppState s) { seen.push_back(s); });
    std::thread platform([&] {
        network->lifecycle().Notify(AppState::Backgrounded);
        network->lifecycle().Notify(AppState::Foregrounded);
    });
    platform.join();
    EXPECT_TRUE(seen.empty());
    rig.queue.Drain();
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Backgrounded, AppState::Foregrounded}));
}

}  // namespace
}  // namespace services
