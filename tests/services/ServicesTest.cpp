/*
 * Runs the services system inside a real engine and checks when and where its back-ends answer.
 * Before Install they run on frame time, so stepping the engine is enough to get an answer; with
 * the shipped setup a worker does the waiting and the answers reach the caller while the engine
 * steps, so those tests poll against a real-time deadline. Installing again replaces the
 * back-ends, and several tests check that the old ones fall silent and let go of their requests.
 * The rest cover what the services take from the engine and what a full-screen ad does to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiInput.h"
#include "services/ServiceRig.h"
#include "services/Services.h"
#include "services/analytics/JsonlAnalytics.h"
#include "services/primary/PrimaryAdNetwork.h"
#include "services/remote/RemoteConfig.h"
#include "services/second/SecondAdNetwork.h"

namespace services {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUnit = "primary/test/unit";
// Built from a path fixed at compile time, so the folder is found whatever directory the tests are
// started from.
const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// Steps frames of 1/60 s until `done`, at most `frames` of them; the number stepped.
template <typename Done>
int StepUntil(engine::Engine& engine, int frames, Done done) {
    // The condition is checked before each frame and once more after the last. It gives 0 if it
    // already holds, and -1 if it still fails after all the frames.
    for (int i = 0; i < frames; ++i) {
        if (done()) return i;
        engine.Step(1.0f / 60);
    }
    return done() ? frames : -1;
}

TEST(ServicesTest, UntilInstalledTheBackEndsRunOnFrameTime) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    ASSERT_NE(services.frameScheduler(), nullptr);
    std::unique_ptr<InterstitialAd> ad;
    // The callback owns the ad it is handed, so the ad has to be moved out to live on after the
    // call.
    services.primaryAds().LoadInterstitial(kUnit, {}, [&](std::unique_ptr<InterstitialAd> a, auto) { ad = std::move(a); });
    // One second of frames, plus the frame that delivers it.
    const int frames = StepUntil(engine, 200, [&] { return ad != nullptr; });
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
}

TEST(ServicesTest, TheShippedSetupReadsTheServerFileAndWritesEventsOnAWorker) {
    testing::TempDir data;
    engine::Engine engine;
    auto& services = engine.System<Services>();
    ServicesSetup setup = ServicesSetup::FromContent(kContent);
    // Cuts the answer's delay to 5 ms so that the test does not wait for the shipped latency.
    setup.config.ApplyOverride("remoteConfig.latencySeconds=0.005");
    setup.dataDir = data.path();
    services.Install(std::move(setup));
    // No frame scheduler means that service time no longer advances with the frames.
    EXPECT_EQ(services.frameScheduler(), nullptr);

    std::optional<bool> activated;
    services.remoteConfig().Fetch(0s, [&](const FetchOutcome& r) {
        ASSERT_TRUE(r.done()) << r.error;
        // Activation is asked for from inside the fetch's own answer, and the values are read
        // below only once it has answered too.
        services.remoteConfig().ActivateFetched([&](bool a) { activated = a; });
    });
    // The answer depends on real time here, so the wait is limited by the clock and not by a
    // number of frames. If nothing comes, the test fails after 5 s instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!activated && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        engine.Step(1.0f / 60);
    }
    ASSERT_TRUE(activated);
    RemoteConfig& remote = services.remoteConfig();
    EXPECT_TRUE(remote.GetValue("Home_inter_ad_active_fps_shooting_qx").AsBool());
    EXPECT_TRUE(remote.GetValue("Exit_inter_ad_active_fps_shooting_qx").AsBool());
    EXPECT_TRUE(remote.GetValue("Select_episode_inter_ad_active_fps_shooting_qx").AsBool());
    EXPECT_FALSE(remote.GetValue("gameplay_banner_ad_active").AsBool());
    // A key the server file does not have reads as false and not as an error.
    EXPECT_FALSE(remote.GetValue("not_on_the_server").AsBool());

    services.analytics().Record("level selection", "level no.", std::int64_t{2});
    EXPECT_TRUE(std::filesystem::exists(data.path() / JsonlAnalytics::kFileName));
}

// The second network's answers, noted with the thread each arrived on.
class ThreadNotingListener final : public engine::Object,
                                   public SecondStartListener,
                                   public SecondLoadListener,
                                   public SecondShowListener {
public:
    explicit ThreadNotingListener(std::function<void(std::string)> note) : note_(std::move(note)) {}
    void Started() override { note_("second started"); }
    void StartFailed(StartError, const std::string& m) override { note_("second start failed: " + m); }
    void PlacementLoaded(const std::string&) override { note_("second loaded"); }
    void PlacementLoadFailed(const std::string&, PlacementLoadError, const std::string& m) override {
        note_("second load failed: " + m);
    }
    void ShowFailed(const std::string&, PlacementShowError, const std::string& m) override { note_("second show failed: " + m); }
    void ShowStarted(const std::string&) override { note_("second show started"); }
    // Left out of the notes because no step of the test depends on a click.
    void ShowClicked(const std::string&) override {}
    void ShowEnded(const std::string&, ShowResult) override { note_("second show ended"); }

private:
    // Runs on whatever thread delivers the answer; the function passed in is the one that has to
    // check which thread that is.
    std::function<void(std::string)> note_;
};

// The shipped timing: the scheduler's worker thread hands every answer to the frame
// queue. A whole round of both networks, the remote configuration and analytics runs at
// once while the platform changes focus from a thread of its own; then the back-ends are
// replaced and the engine torn down with answers still due. Everything must arrive on
// the frame loop's thread (the tsan preset runs this to see the hand-over too).
TEST(ServicesTest, UnderWorkerTimingEveryAnswerArrivesOnTheFrameLoop) {
    testing::TempDir data;
    // These lists, the listener, the ad pointer and the token are declared outside the engine's
    // block, so they are still there while the engine is torn down and can be checked afterwards.
    std::vector<std::string> heard;
    std::vector<std::string> offThread;
    const auto frameThread = std::this_thread::get_id();
    const auto note = [&](std::string what) {
        // The name is copied here, before the next line moves it into the other list.
        if (std::this_thread::get_id() != frameThread) offThread.push_back(what);
        heard.push_back(std::move(what));
    };
    const auto count = [&](const std::string& what) { return std::count(heard.begin(), heard.end(), what); };
    ThreadNotingListener listener(note);
    std::unique_ptr<RewardedAd> rewarded;
    std::weak_ptr<int> afterTeardown;
    {
        engine::Engine engine;
        auto& services = engine.System<Services>();
        // Called twice, so each call builds a fresh setup: Install takes the last one by move.
        // Delays of a few milliseconds keep the round short, and success rates of 1 rule out
        // failures by chance.
        const auto install = [&] {
            ServicesSetup setup = ServicesSetup::FromContent(kContent);
            for (const char* fast : {"primary.initSeconds=0.002", "primary.loadSeconds=0.004", "primary.loadSuccessRate=1",
                                     "primary.showSeconds.rewarded=0.01", "second.initSeconds=0.002", "second.loadSeconds=0.004",
                                     "second.loadSuccessRate=1", "second.showSeconds=0.01", "remoteConfig.latencySeconds=0.003",
                                     "analytics.dependencyCheckSeconds=0.001"}) {
                setup.config.ApplyOverride(fast);
            }
            setup.dataDir = data.path();
            services.Install(std::move(setup));
        };
        install();
        ASSERT_EQ(services.frameScheduler(), nullptr);
        const engine::Subscription focus = services.appState().Changed.Subscribe([&](AppState) { note("focus"); });

        services.primaryAds().Start([&](const StartResult&) { note("primary started"); });
        // Requested without waiting for the start above to answer, so both are under way together.
        services.primaryAds().LoadRewarded(kUnit, {}, [&](std::unique_ptr<RewardedAd> ad, auto error) {
            note(error ? "primary load failed" : "primary loaded");
            rewarded = std::move(ad);
            if (rewarded) {
                // Subscribed before Show, so the closing cannot come before there is someone to
                // hear it.
                rewarded->Closed.Subscribe(*rewarded, [&] { note("primary closed"); });
                rewarded->Show([&](const Reward&) { note("primary reward"); });
            }
        });
        services.secondAds().Start("1234567", true, &listener);
        services.secondAds().Load("second/rewarded/main", &listener);
        services.remoteConfig().Fetch(0s, [&](const FetchOutcome& r) {
            note(r.done() ? "fetched" : "fetch failed");
            services.remoteConfig().ActivateFetched([&](bool) { note("activated"); });
        });
        // Posts 20 changes from a second thread, starting with Backgrounded and alternating. All
        // 20 have to be heard, so none may be dropped or merged with its neighbour.
        std::thread platform([&] {
            for (int i = 0; i < 20; ++i) {
                services.appState().Notify(i % 2 == 0 ? AppState::Backgrounded : AppState::Foregrounded);
                std::this_thread::sleep_for(100us);
            }
        });
        bool secondShown = false;
        // This one deadline also limits the wait for the new load further down, so both loops
        // share the 10 s.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline &&
               !(count("primary closed") && count("second show ended") && count("activated") && count("focus") == 20)) {
            // The flag keeps Show from being called again on later passes, since the counts that
            // allow it stay above zero.
            if (!secondShown && count("second loaded") && count("primary closed")) {  // one full-screen ad at a time
                services.secondAds().Show("second/rewarded/main", &listener);
                secondShown = true;
            }
            // Writes an event on each pass, so that analytics is busy the whole time the other
            // answers come in.
            services.analytics().Record("frame", "heard", static_cast<std::int64_t>(heard.size()));
            std::this_thread::sleep_for(200us);
            engine.Step(1.0f / 60);
        }
        // The thread uses the current services by reference, so it has to end before they are
        // replaced or the engine goes.
        platform.join();
        for (const char* answer : {"primary started", "primary loaded", "primary reward", "primary closed", "second started",
                                   "second loaded", "second show started", "second show ended", "fetched", "activated"}) {
            // Exactly one of each: a missing answer and a repeated one both fail.
            EXPECT_EQ(count(answer), 1) << answer;
        }
        EXPECT_EQ(count("focus"), 20);

        // Answers still due when the back-ends go: the new ones answer, the old ones never.
        // Each old request holds a token; once the request is dropped for good, so is the
        // token, and nothing is left that could still answer it.
        auto oldToken = std::make_shared<int>();
        // The callback holds a copy of the token, so the token lives as long as the request keeps
        // its callback.
        services.primaryAds().LoadRewarded(kUnit, {}, [&, token = oldToken](auto, auto) { note("old load answered"); });
        // Gives up the test's own share and keeps a weak one. From here on the token expires as
        // soon as the callback is destroyed.
        const std::weak_ptr<int> oldLoad = std::exchange(oldToken, nullptr);
        // No frame runs between the request and this call, so the old load is certain to be
        // unanswered when its back-end is replaced.
        install();
        services.primaryAds().Start([](const StartResult&) {});
        services.primaryAds().LoadRewarded(kUnit, {}, [&](auto, auto) { note("new load answered"); });
        services.secondAds().Start("1234567", true, &listener);
        while (std::chrono::steady_clock::now() < deadline && !count("new load answered")) {
            std::this_thread::sleep_for(200us);
            engine.Step(1.0f / 60);
        }
        EXPECT_EQ(count("new load answered"), 1);
        // The old answer came due before the new one and went to the same frame queue.
        EXPECT_TRUE(oldLoad.expired()) << "the replaced back-end still holds a request";
        EXPECT_EQ(count("old load answered"), 0);
        auto lastToken = std::make_shared<int>();
        // Nothing steps the engine after this request, so it is still open when the block ends and
        // the engine is destroyed.
        services.primaryAds().LoadRewarded(kUnit, {}, [&, token = lastToken](auto, auto) { note("answered after teardown"); });
        afterTeardown = std::exchange(lastToken, nullptr);
        // The pointer is declared outside the block, so the ad is released by hand while the
        // engine still exists.
        rewarded.reset();
    }
    EXPECT_TRUE(afterTeardown.expired()) << "a request outlived the engine";
    EXPECT_EQ(count("answered after teardown"), 0);
    // The message is only built when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(offThread.empty()) << offThread.front();
}

TEST(ServicesTest, ForcedOfflineFailsLoadsWhateverThePlatformSays) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    ServicesSetup setup;
    setup.config.internet = InternetSetting::Unreachable;
    // The platform reports a connection while the configuration says there is none; the
    // configuration has to win.
    setup.platformReachability = std::make_shared<FixedReachability>(true);
    services.Install(std::move(setup));
    EXPECT_FALSE(services.reachability().IsReachable());
    std::optional<AdFailure> error;
    services.primaryAds().LoadRewarded(kUnit, {}, [&](auto, std::optional<AdFailure> e) { error = e; });
    // The count is not used: if the 100 frames pass without an answer, the check below fails.
    StepUntil(engine, 100, [&] { return error.has_value(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, FailureReason::Offline);
}

TEST(ServicesTest, ReachabilityScreenAndFocusComeFromTheEngineByDefault) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    auto& app = engine.System<engine::Platform>();
    EXPECT_TRUE(services.reachability().IsReachable());
    app.SetReachability(engine::Reachability::Offline);
    EXPECT_FALSE(services.reachability().IsReachable());

    engine.System<engine::Screen>().SetDpi(320);
    auto banner = services.primaryAds().CreateBanner(kUnit, BannerSize::Standard(), BannerPlace::Bottom);
    // Pixels are units times dpi / 160: at 320 dpi a standard banner 320 units wide covers 640
    // pixels.
    EXPECT_FLOAT_EQ(banner->widthPixels(), 640);

    std::vector<AppState> seen;
    engine::Subscription listening = services.appState().Changed.Subscribe([&](AppState s) { seen.push_back(s); });
    app.SetInForeground(false);
    app.SetInForeground(true);
    EXPECT_TRUE(seen.empty());  // heard on the next frame
    engine.Step(1.0f / 60);
    // Both changes come through in order, although the app was back in front before the frame ran.
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Backgrounded, AppState::Foregrounded}));

    services.Install({});  // the new network hears the focus, the old one no longer
    std::vector<AppState> after;
    // The app state is asked for again because Install has replaced the one subscribed to above.
    listening = services.appState().Changed.Subscribe([&](AppState s) { after.push_back(s); });
    app.SetInForeground(false);
    engine.Step(1.0f / 60);
    EXPECT_EQ(after, (std::vector<AppState>{AppState::Backgrounded}));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ServicesTest, ReinstallingSilencesTheOldBackEnds) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    int answers = 0;
    services.primaryAds().LoadInterstitial(kUnit, {}, [&](auto, auto) { ++answers; });
    services.Install({});
    // The condition never holds, so all 120 frames run: 2 s, about twice what an interstitial
    // needs in the first test here.
    StepUntil(engine, 120, [] { return false; });
    EXPECT_EQ(answers, 0);
}

TEST(ServicesTest, AFullScreenAdCoversTheGameUntilItGoesOrTheBackEndsAreReplaced) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    auto& taps = engine.System<engine::UiInput>();
    auto& audio = engine.System<engine::Audio>();
    AdScreenItem banner;
    // Add returns a number that stands for this item, used below to remove one item or to ask
    // whether it is still there.
    const int strip = services.adScreen().Add(banner);
    EXPECT_FALSE(taps.covered()) << "a banner leaves the game usable";
    AdScreenItem ad;
    ad.fullScreen = true;
    const int shown = services.adScreen().Add(ad);
    EXPECT_TRUE(taps.covered());
    EXPECT_TRUE(audio.muted());
    services.adScreen().Remove(shown);
    EXPECT_FALSE(taps.covered());
    EXPECT_FALSE(audio.muted());
    // Taking the full-screen ad away leaves the banner in place, and the banner alone neither
    // covers nor mutes the game.
    EXPECT_TRUE(services.adScreen().Contains(strip));

    services.adScreen().Add(ad);
    // The ad is still showing and is not removed first, so replacing the back-ends has to lift the
    // cover and the mute by itself.
    services.Install({});
    EXPECT_FALSE(taps.covered()) << "the new back-ends show nothing yet";
    EXPECT_FALSE(audio.muted());
}

}  // namespace
}  // namespace services
