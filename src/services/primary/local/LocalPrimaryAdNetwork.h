#pragma once

#include <cstdint>
#include <memory>

#include "services/config/ServicesConfig.h"
#include "services/core/LocalServiceContext.h"
#include "services/primary/PrimaryAdNetwork.h"
#include "services/primary/local/LocalPrimaryShared.h"

namespace services {

// The primary network simulated on this machine: loads take the configured time and
// succeed with the configured (seeded) probability, fail without internet or with a
// malformed unit id, and shown ads close after their show time.
class LocalPrimaryAdNetwork final : public PrimaryAdNetwork {
public:
    LocalPrimaryAdNetwork(LocalServiceContext context, PrimaryNetworkSettings settings, std::uint64_t seed);

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    bool isInitialized() const override { return shared_->initialized; }

    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                      AdLoadCallback<RewardedAd> onLoaded) override;
    void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<RewardedInterstitialAd> onLoaded) override;
    void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AdLoadCallback<AppOpenAd> onLoaded) override;

    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int width) const override;

    AppStateNotifier& appStateNotifier() override { return *appState_; }

private:
    template <typename Ad, typename Make>
    void LoadFullScreen(const std::string& adUnitId, AdLoadCallback<Ad> onLoaded, Make make);
    AdSize Resolve(AdSize size) const;

    std::shared_ptr<LocalPrimaryShared> shared_;
    std::shared_ptr<AppStateNotifier> appState_;
};

}  // namespace services
