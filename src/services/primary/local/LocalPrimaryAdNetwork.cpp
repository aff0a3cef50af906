#include "services/primary/local/LocalPrimaryAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/primary/local/LocalAppOpenAd.h"
#include "services/primary/local/LocalBannerView.h"
#include "services/primary/local/LocalInterstitialAd.h"
#include "services/primary/local/LocalRewardedAd.h"
#include "services/primary/local/LocalRewardedInterstitialAd.h"

namespace services {

namespace {

// Our network's adaptive rule: a sixth or so of the width, within a band that keeps
// the banner readable and leaves the game most of the screen; lower in landscape.
constexpr double kAdaptiveHeightShare = 0.15;
constexpr int kPortraitMinHeight = 50;
constexpr int kLandscapeMinHeight = 32;
constexpr int kMaxAdaptiveHeight = 90;

}  // namespace

LocalPrimaryAdNetwork::LocalPrimaryAdNetwork(LocalServiceContext context, PrimaryNetworkSettings settings,
                                             std::uint64_t seed)
    : shared_(std::make_shared<LocalPrimaryShared>(context, std::move(settings), seed)),
      appState_(std::make_shared<AppStateNotifier>(context.mainThread)) {}

void LocalPrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    const double delay = shared_->initialized ? 0 : shared_->settings.initSeconds;
    shared_->context.After(delay, [shared = shared_, onComplete = std::move(onComplete)] {
        shared->initialized = true;
        if (onComplete) onComplete(InitializationStatus{true, "The local primary network is ready."});
    });
}

template <typename Ad, typename Make>
void LocalPrimaryAdNetwork::LoadFullScreen(const std::string& adUnitId, AdLoadCallback<Ad> onLoaded, Make make) {
    shared_->context.After(shared_->settings.loadSeconds, [error = shared_->DecideLoad(adUnitId),
                                                           onLoaded = std::move(onLoaded), make = std::move(make)] {
        if (!onLoaded) return;
        if (error) {
            onLoaded(nullptr, error);
        } else {
            onLoaded(make(), std::nullopt);
        }
    });
}

void LocalPrimaryAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                             AdLoadCallback<InterstitialAd> onLoaded) {
    LoadFullScreen<InterstitialAd>(adUnitId, std::move(onLoaded), [shared = shared_, adUnitId] {
        return std::make_unique<LocalInterstitialAd>(shared, adUnitId);
    });
}

void LocalPrimaryAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&,
                                         AdLoadCallback<RewardedAd> onLoaded) {
    LoadFullScreen<RewardedAd>(adUnitId, std::move(onLoaded), [shared = shared_, adUnitId] {
        return std::make_unique<LocalRewardedAd>(shared, adUnitId);
    });
}

void LocalPrimaryAdNetwork::LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest&,
                                                     AdLoadCallback<RewardedInterstitialAd> onLoaded) {
    LoadFullScreen<RewardedInterstitialAd>(adUnitId, std::move(onLoaded), [shared = shared_, adUnitId] {
        return std::make_unique<LocalRewardedInterstitialAd>(shared, adUnitId);
    });
}

void LocalPrimaryAdNetwork::LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
                                        AdLoadCallback<AppOpenAd> onLoaded) {
    LoadFullScreen<AppOpenAd>(adUnitId, std::move(onLoaded), [shared = shared_, adUnitId, orientation] {
        return std::make_unique<LocalAppOpenAd>(shared, adUnitId, orientation, shared->context.clock.UtcNow());
    });
}

std::unique_ptr<BannerView> LocalPrimaryAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size,
                                                                AdPosition position) {
    return std::make_unique<LocalBannerView>(shared_, adUnitId, Resolve(size), position);
}

AdSize LocalPrimaryAdNetwork::CurrentOrientationAnchoredAdaptiveBannerSize(int width) const {
    const DisplayInfo screen = shared_->context.display->Current();
    const int units = width == AdSize::kFullWidth ? screen.widthUnits() : width;
    if (units <= 0) return {AdSize::Type::AnchoredAdaptive, 0, 0};
    const bool landscape = screen.landscape();
    const int basis = landscape ? screen.heightUnits() : units;
    const int height = std::clamp(static_cast<int>(std::lround(basis * kAdaptiveHeightShare)),
                                  landscape ? kLandscapeMinHeight : kPortraitMinHeight, kMaxAdaptiveHeight);
    return {AdSize::Type::AnchoredAdaptive, units, height};
}

AdSize LocalPrimaryAdNetwork::Resolve(AdSize size) const {
    if (size.type == AdSize::Type::AnchoredAdaptive && size.width == AdSize::kFullWidth) {
        return CurrentOrientationAnchoredAdaptiveBannerSize(AdSize::kFullWidth);
    }
    if (size.width == AdSize::kFullWidth) size.width = shared_->context.display->Current().widthUnits();
    return size;
}

}  // namespace services
