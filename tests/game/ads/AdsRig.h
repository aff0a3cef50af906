#pragma once

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/util/Clock.h"
#include "game/ads/AdsAssets.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/AdsManager.h"
#include "game/ads/StoreLinks.h"
#include "services/Services.h"
#include "services/core/AdScreen.h"
#include "services/core/Reachability.h"

namespace game::testing {

// An engine with the ad services on frame-driven timing, a standing wall clock, a
// switchable internet and an "Ad ids" asset made in the test. Every network delay is a
// round number of seconds, so a test can say what is on screen at any moment.
class AdsRig {
public:
    static constexpr double kInit = 0.5;              // both networks
    static constexpr double kLoad = 1.0;              // primary loads
    static constexpr double kSecondLoad = 1.0;        // second-network placements
    static constexpr double kInterstitialShow = 3.0;  // a full-screen ad closes by itself then
    static constexpr double kRewardedShow = 6.0;
    static constexpr double kAppOpenShow = 8.0;
    static constexpr double kSecondShow = 5.0;

    AdsRig() : engine(Options(clock)) {
        ids = std::make_shared<AdsIDS>();
        ids->TestAds = false;
        ids->appID = "rig/app";
        ids->bannerID = "rig/banner";
        ids->bigBannerID = "rig/big-banner";
        ids->adeptiveBannerID = "rig/adaptive-banner";
        ids->intertestialID = "rig/interstitial";
        ids->staticIntertestialID = "rig/static-interstitial";
        ids->rewadedAdId = "rig/rewarded";
        ids->appOpenID = "rig/app-open";
        ids->rewardedInterstitialID = "rig/rewarded-interstitial";
        ids->SecondAdsID = "rig/second-game";
        ids->InterstialPlaceMentID = "second/interstitial/test";
        ids->RewardedPlacementId = "second/rewarded/test";
        ids->placementIdBanner = "second/banner/test";

        setup.config.timing = services::ServiceTiming::Frame;
        setup.platformReachability = internet;
        auto& primary = setup.config.primary;
        primary.initSeconds = kInit;
        primary.loadSeconds = kLoad;
        primary.showSeconds = {kInterstitialShow, kRewardedShow, kRewardedShow, kAppOpenShow};
        primary.testIds = {"rig/test/app", "rig/test/banner", "rig/test/interstitial", "rig/test/rewarded", "rig/test/app-open"};
        auto& second = setup.config.second;
        second.initSeconds = kInit;
        second.loadSeconds = kSecondLoad;
        second.showSeconds = kSecondShow;
    }
    AdsRig(const AdsRig&) = delete;
    AdsRig& operator=(const AdsRig&) = delete;

    // Installs the services with `setup` and the asset with `ids` (null: no asset at all).
    void Install(bool withAsset = true) {
        if (withAsset) AdsAssets::Of(engine).ids.Register(AdsIDS::kResourceName, ids);
        services().Install(setup);
    }

    // The facade as the first scene makes it, with its three overlays, hidden.
    AdsManager& MakeFacade(bool withAsset = true) {
        Install(withAsset);
        engine::SceneObject& root = engine.CreateObject("Ads");
        engine::Engine::ConstructionScope scope(engine);
        breakOverlay = &engine.CreateObject("AdsBreak", &root);
        featureOverlay = &engine.CreateObject("Adsfeature", &root);
        rewardOverlay = &engine.CreateObject("Adsreward", &root);
        for (engine::SceneObject* o : {breakOverlay, featureOverlay, rewardOverlay}) o->Activate(false);
        AdsManager& ads = root.Add<AdsManager>();
        ads.AdsBreak = breakOverlay;
        ads.Adsfeature = featureOverlay;
        ads.Adsreward = rewardOverlay;
        return ads;
    }

    services::Services& services() { return engine.System<services::Services>(); }
    services::AdScreen& screen() { return services().adScreen(); }
    const services::AdScreenItem* fullScreen() { return screen().fullScreen(); }

    void Step() { engine.Step(kFrame); }
    // Frames of 1/60 s for about this many real seconds.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Step();
    }

    static constexpr float kFrame = 1.0f / 60;

    engine::ManualClock* clock = nullptr;
    engine::Engine engine;
    std::shared_ptr<AdsIDS> ids;
    std::shared_ptr<services::FixedReachability> internet = std::make_shared<services::FixedReachability>(true);
    services::ServicesSetup setup;
    engine::SceneObject* breakOverlay = nullptr;
    engine::SceneObject* featureOverlay = nullptr;
    engine::SceneObject* rewardOverlay = nullptr;

private:
    static engine::EngineOptions Options(engine::ManualClock*& clock) {
        engine::EngineOptions options;
        auto manual = std::make_unique<engine::ManualClock>(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1});
        clock = manual.get();
        options.clock = std::move(manual);
        return options;
    }
};

}  // namespace game::testing
