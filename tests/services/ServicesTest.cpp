#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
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

namespace services {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUnit = "primary/test/unit";
const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// Steps frames of 1/60 s until `done`, at most `frames` of them; the number stepped.
template <typename Done>
int StepUntil(engine::Engine& engine, int frames, Done done) {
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
    services.primaryAds().LoadInterstitial(kUnit, {},
                                           [&](std::unique_ptr<InterstitialAd> a, auto) { ad = std::move(a); });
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
    setup.config.ApplyOverride("remoteConfig.latencySeconds=0.005");
    setup.dataDir = data.path();
    services.Install(std::move(setup));
    EXPECT_EQ(services.frameScheduler(), nullptr);

    std::optional<bool> activated;
    services.remoteConfig().Fetch(0s, [&](const FetchOutcome& r) {
        ASSERT_TRUE(r.done()) << r.error;
        services.remoteConfig().ActivateFetched([&](bool a) { activated = a; });
    });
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
    EXPECT_FALSE(remote.GetValue("not_on_the_server").AsBool());

    services.analytics().Record("level selection", "level no.", std::int64_t{2});
    EXPECT_TRUE(std::filesystem::exists(data.path() / JsonlAnalytics::kFileName));
}

TEST(ServicesTest, ForcedOfflineFailsLoadsWhateverThePlatformSays) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    ServicesSetup setup;
    setup.config.internet = InternetSetting::Unreachable;
    setup.platformReachability = std::make_shared<FixedReachability>(true);
    services.Install(std::move(setup));
    EXPECT_FALSE(services.reachability().IsReachable());
    std::optional<AdFailure> error;
    services.primaryAds().LoadRewarded(kUnit, {}, [&](auto, std::optional<AdFailure> e) { error = e; });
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
    EXPECT_FLOAT_EQ(banner->widthPixels(), 640);

    std::vector<AppState> seen;
    services.appState().Changed.Subscribe([&](AppState s) { seen.push_back(s); });
    app.SetInForeground(false);
    app.SetInForeground(true);
    EXPECT_TRUE(seen.empty());  // heard on the next frame
    engine.Step(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Backgrounded, AppState::Foregrounded}));

    services.Install({});  // the new network hears the focus, the old one no longer
    std::vector<AppState> after;
    services.appState().Changed.Subscribe([&](AppState s) { after.push_back(s); });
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
    StepUntil(engine, 120, [] { return false; });
    EXPECT_EQ(answers, 0);
}

TEST(ServicesTest, AFullScreenAdCoversTheGameUntilItGoesOrTheBackEndsAreReplaced) {
    engine::Engine engine;
    auto& services = engine.System<Services>();
    auto& taps = engine.System<engine::UiInput>();
    auto& audio = engine.System<engine::Audio>();
    AdScreenItem banner;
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
    EXPECT_TRUE(services.adScreen().Contains(strip));

    services.adScreen().Add(ad);
    services.Install({});
    EXPECT_FALSE(taps.covered()) << "the new back-ends show nothing yet";
    EXPECT_FALSE(audio.muted());
}

}  // namespace
}  // namespace services
