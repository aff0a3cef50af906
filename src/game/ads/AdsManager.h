#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/util/Clock.h"
#include "game/ads/BannerPlaceNames.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/SecondRewardedPlacement.h"
#include "game/ads/ShownAds.h"
#include "services/primary/PrimaryAdNetwork.h"
#include "services/second/SecondAdListeners.h"

namespace services {
class Services;
}

namespace game {

class BannerBgManager;

// The ads facade: one persistent object, made in the first scene, that shows the primary
// network's banners, interstitials, rewarded and app-open ads and falls back to the second
// network when the primary one has nothing loaded. Ids and switches come from the "Ad ids"
// asset; without it the facade stays disabled for the whole run. A short overlay covers
// the screen for a real-time delay before every full-screen ad, so it also runs while the
// game is paused.
class AdsManager : public engine::Behaviour,
                   public services::SecondStartListener,
                   public services::SecondLoadListener,
                   public services::SecondShowListener {
public:
    static constexpr float kBreakSeconds = 1.0f;
    static constexpr float kBreakAfterSeconds = 0.5f;
    static constexpr float kRewardOverlaySeconds = 5.0f;
    static constexpr float kAppOpenOverlaySeconds = 5.0f;
    static constexpr float kOverlayAfterSeconds = 0.05f;
    static constexpr double kAppOpenExpiryHours = 4.0;

    static constexpr engine::PerEngineRef<AdsManager> Instance{};

    // Set in the scene.
    engine::Ref<engine::SceneObject> AdsBreak;    // around an interstitial
    engine::Ref<engine::SceneObject> Adsfeature;  // around an app-open ad
    engine::Ref<engine::SceneObject> Adsreward;   // around a rewarded ad
    bool HasSmartbanner = false;
    bool showBannerBackground = false;
    engine::Ref<BannerBgManager> bannerBGScript;
    services::BannerPlace smallBanneradPosition = services::BannerPlace::Top;
    services::BannerPlace bigBanneradPosition = services::BannerPlace::Centre;
    services::BannerPlace adeptiveBanneradPosition = services::BannerPlace::Bottom;

    // The ids in use: the asset's, or the primary network's published test ids.
    std::string appID, bannerID, bigBannerID, adeptiveBannerID, intertestialID, staticIntertestialID, rewadedAdId, appOpenId;
    std::string SecondAdsID, InterstialsAdsPlaceMentID, RewardedPlacementId;
    std::string _adUnitId;  // the second network's rewarded placement, to know its completion
    bool SecondTestAds = false;

    bool adsEnabled = false;
    bool showAppOpen = false;
    std::unique_ptr<services::Banner> bannerView;     // the standard or adaptive banner
    std::unique_ptr<services::Banner> bigbannerview;  // the medium rectangle
    std::unique_ptr<services::InterstitialAd> interstitial;
    std::unique_ptr<services::InterstitialAd> staticinterstitial;
    std::unique_ptr<services::RewardedAd> RewardVideo;
    bool Isloadrewarded = true;
    bool isShowingAd = false;
    std::shared_ptr<const AdsIDS> adsIds;
    engine::Clock::TimePoint loadTime{};
    std::unique_ptr<services::OpeningAd> ad;

    // Raised when the primary network grants a reward (never for the second network's).
    engine::Signal<> OnUserEarnedReward;

    // Interstitials.
    void ShowInterstialAds();
    void ShowInterstialStaticAds();
    void RequestInterstitial();
    void RequestStaticInterstitial();
    void MainInterstitial();
    void StaticMainInterstitial();
    void ShowIntertitialSecond();

    // Rewarded ads.
    void ShowRewardedAds();
    void RequestRewardedVideo();
    void ShowPrimaryRewardAds();
    void ShowSecondRewardedVideo();

    // App-open ad.
    void ShowAppOpen();
    void LoadAd();
    void ShowAdIfAvailable();
    bool IsAdAvailable() const;

    // Banners.
    void TopBannerPrimary();
    void RequestBanner(services::BannerSize size, services::BannerPlace position);
    void TopAdeptiveBanner();
    void RequestAdeptiveBanner();
    void Show_Big_Banner();
    void DestoryBanner();
    void DestorySmallBanner();
    void DestorybIGBanner();
    void TopBannerSecond();
    void DestroyBannerSecond();

    bool IsInterstitialLoaded() const { return interstitial && interstitial->ready(); }
    bool IsStaticInterstitialLoaded() const { return staticinterstitial && staticinterstitial->ready(); }
    bool IsRewardedLoaded() const { return RewardVideo && RewardVideo->ready(); }

    // The second network's answers.
    void Started() override;
    void StartFailed(services::StartError error, const std::string& message) override;
    void PlacementLoaded(const std::string& placementId) override;
    void PlacementLoadFailed(const std::string& placementId, services::PlacementLoadError error,
                             const std::string& message) override;
    void ShowFailed(const std::string& placementId, services::PlacementShowError error, const std::string& message) override;
    void ShowStarted(const std::string& placementId) override;
    void ShowClicked(const std::string& placementId) override;
    void ShowEnded(const std::string& placementId, services::ShowResult state) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    enum class Unit { Normal, Static };

    services::Services& Backends() const;
    bool Reachable() const;
    void TakeIds();
    void ReportBadIds(const AdsIDS& ids);
    // Whether the network is on at all, and whether ads of this id may be asked for.
    bool PrimaryOn() const { return !appID.empty(); }
    bool PrimaryOn(const std::string& unit) const { return PrimaryOn() && !unit.empty(); }
    bool SecondOn() const { return !SecondAdsID.empty(); }
    bool SecondOn(const std::string& placement) const { return SecondOn() && !placement.empty(); }
    void SubscribeAppState();
    void OnAppStateChanged(services::AppState state);
    void RequestUnit(Unit unit);
    void OnUnitLoaded(Unit unit, std::uint64_t request, std::unique_ptr<services::InterstitialAd> loaded,
                      const std::optional<services::AdFailure>& error);
    void OnUnitClosed(Unit unit);
    void OnUnitShowFailed(Unit unit, const services::AdFailure& error);
    // Requests the unit again unless the asset allows one request only; true when it did.
    bool ReplaceUnit(Unit unit);
    void ShowUnit(std::unique_ptr<services::InterstitialAd>& unit);
    void OnRewardedLoaded(std::uint64_t request, std::unique_ptr<services::RewardedAd> loaded,
                          const std::optional<services::AdFailure>& error);
    void OnAppOpenLoaded(std::unique_ptr<services::OpeningAd> loaded, const std::optional<services::AdFailure>& error);
    void LoadSecondRewarded();
    void SubscribeBanner(services::Banner& banner);
    std::string TestOr(const std::string& testId, const std::string& id) const;

    engine::Routine WaitForAd(int choice);
    engine::Routine WaitforRewardAds();
    engine::Routine waitForFeature();
    void ShowOverlay(const engine::Ref<engine::SceneObject>& overlay, bool show);

    std::uint64_t interstitialRequest_ = 0;
    std::uint64_t staticRequest_ = 0;
    std::uint64_t rewardedRequest_ = 0;
    ShownAds shown_;
    const SecondRewardedPlacement secondRewarded_{_adUnitId, &SecondRewardedPlacement::GrantThroughRewardManager,
                                                  [this] { LoadSecondRewarded(); }};
    engine::Subscription appStateSubscription_;
};

}  // namespace game
