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
// malformed unit id, and shown ads close after their show time. The settings' failure
// rates make a start, a load or a show of a kind fail on purpose; after a failed start
// loads fail until a start succeeds.
class LocalPrimaryAdNetwork final : public PrimaryAdNetwork {
public:
    LocalPrimaryAdNetwork(LocalServiceContext context, PrimaryNetworkSettings settings, std::uint64_t seed);

    void Start(std::function<void(const StartResult&)> onComplete) override;
    bool started() const override { return shared_->initialized; }
    // From now on, for scripted runs: requests fail at the given rates.
    void SetFailureRates(const FailureRates& rates) { shared_->settings.failureRates = rates; }

    void LoadInterstitial(const std::string& id, const LoadOptions& request, LoadDone<InterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& id, const LoadOptions& request, LoadDone<RewardedAd> onLoaded) override;
    void LoadRewardedInterstitial(const std::string& id, const LoadOptions& request, LoadDone<RewardedBreakAd> onLoaded) override;
    void LoadAppOpen(const std::string& id, ScreenOrientation orientation, const LoadOptions& request,
                     LoadDone<OpeningAd> onLoaded) override;

    std::unique_ptr<Banner> CreateBanner(const std::string& id, BannerSize size, BannerPlace position) override;
    BannerSize AdaptiveBannerSize(int width) const override;

    AppLifecycle& lifecycle() override { return *appState_; }

private:
    template <typename Ad, typename Make>
    void LoadFullScreen(const std::string& id, AdKind kind, LoadDone<Ad> onLoaded, Make make);
    BannerSize Resolve(BannerSize size) const;

    std::shared_ptr<LocalPrimaryShared> shared_;
    std::shared_ptr<AppLifecycle> appState_;
};

}  // namespace services
