#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/core/AdTypes.h"
#include "services/primary/AdSize.h"
#include "services/primary/AppOpenAd.h"
#include "services/primary/AppStateNotifier.h"
#include "services/primary/BannerView.h"
#include "services/primary/InterstitialAd.h"
#include "services/primary/RewardedAd.h"
#include "services/primary/RewardedInterstitialAd.h"

namespace services {

// A load's answer: the ad, or the error. Called once, on the frame loop. The network
// calls it even if the caller has gone, so a component should capture a Ref to
// itself rather than `this`.
template <typename Ad>
using AdLoadCallback = std::function<void(std::unique_ptr<Ad> ad, std::optional<AdError> error)>;

// The primary ad network: banners, interstitials, rewarded ads, rewarded interstitials
// and app-open ads, and the application's foreground notifications.
class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;

    // Completes on the frame loop; a second call completes too.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual bool isInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              AdLoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          AdLoadCallback<RewardedInterstitialAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                             AdLoadCallback<AppOpenAd> onLoaded) = 0;

    // A banner at a place; it loads when asked.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // The anchored adaptive size for `width` units (AdSize::kFullWidth: the screen's
    // width) in the current orientation.
    virtual AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int width) const = 0;

    virtual AppStateNotifier& appStateNotifier() = 0;
};

}  // namespace services
