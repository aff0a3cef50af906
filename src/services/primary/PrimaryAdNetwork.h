#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/core/AdTypes.h"
#include "services/primary/BannerSize.h"
#include "services/primary/OpeningAd.h"
#include "services/primary/AppLifecycle.h"
#include "services/primary/Banner.h"
#include "services/primary/InterstitialAd.h"
#include "services/primary/RewardedAd.h"
#include "services/primary/RewardedBreakAd.h"

namespace services {

// A load's answer: the ad, or the error. Called once, on the frame loop. The network
// calls it even if the caller has gone, so a component should capture a Ref to
// itself rather than `this`.
template <typename Ad>
using LoadDone = std::function<void(std::unique_ptr<Ad> ad, std::optional<AdFailure> error)>;

// The primary ad network: banners, interstitials, rewarded ads, rewarded interstitials
// and app-open ads, and the application's foreground notifications.
class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;

    // Completes on the frame loop; a second call completes too.
    virtual void Start(std::function<void(const StartResult&)> onComplete) = 0;
    virtual bool started() const = 0;

    virtual void LoadInterstitial(const std::string& id, const LoadOptions& request, LoadDone<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& id, const LoadOptions& request, LoadDone<RewardedAd> onLoaded) = 0;
    virtual void LoadRewardedInterstitial(const std::string& id, const LoadOptions& request,
                                          LoadDone<RewardedBreakAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& id, ScreenOrientation orientation, const LoadOptions& request,
                             LoadDone<OpeningAd> onLoaded) = 0;

    // A banner at a place; it loads when asked.
    virtual std::unique_ptr<Banner> CreateBanner(const std::string& id, BannerSize size, BannerPlace position) = 0;
    // The anchored adaptive size for `width` units (BannerSize::kFullWidth: the screen's
    // width) in the current orientation.
    virtual BannerSize AdaptiveBannerSize(int width) const = 0;

    virtual AppLifecycle& lifecycle() = 0;
};

}  // namespace services
