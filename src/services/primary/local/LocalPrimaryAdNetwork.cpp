/*
 * Plays an ad network on a timer: starts and loads answer through the context after a configured
 * delay, with the result drawn when the call is made. The full-screen loads share one path and
 * differ only in the kind and in the function that builds the ad. Delayed answers capture the
 * shared state instead of the network object, so they and the ads they hand out still work after
 * the network is gone. Banners are created at once, with a full-width request first turned into
 * units.
 */
#include "services/primary/local/LocalPrimaryAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/core/JournalKinds.h"
#include "services/primary/local/LocalOpeningAd.h"
#include "services/primary/local/LocalBanner.h"
#include "services/primary/local/LocalInterstitialAd.h"
#include "services/primary/local/LocalRewarded.h"

namespace services {

namespace {

// Our network's adaptive rule: a sixth or so of the width, within a band that keeps
// the banner readable and leaves the game most of the screen; lower in landscape.
constexpr double kAdaptiveHeightShare = 0.15;
// All three bounds are in the same units as the width; the upper one holds in both orientations.
constexpr int kPortraitMinHeight = 50;
constexpr int kLandscapeMinHeight = 32;
constexpr int kMaxAdaptiveHeight = 90;

}  // namespace

LocalPrimaryAdNetwork::LocalPrimaryAdNetwork(LocalServiceContext context, PrimaryNetworkSettings settings, std::uint64_t seed)
    : shared_(std::make_shared<LocalPrimaryShared>(context, std::move(settings), seed)),
      appState_(std::make_shared<AppLifecycle>(context.mainThread)) {}

void LocalPrimaryAdNetwork::Start(std::function<void(const StartResult&)> onComplete) {
    const bool ready = shared_->initialized;
    // Drawn now, not when the delay ends, and only if the network is not yet up, so a repeated
    // start never fails and takes nothing from the seeded sequence.
    const bool fails = !ready && shared_->InjectedFailure(shared_->settings.failureRates.init);
    shared_->context.After(ready ? 0 : shared_->settings.initSeconds,
                           [shared = shared_, fails, onComplete = std::move(onComplete)] {
                               if (fails) {
                                   // Another start may have succeeded meanwhile; that one stands.
                                   shared->startFailed = !shared->initialized;
                                   if (onComplete)
                                       onComplete(StartResult{false, "Initialisation failed (primary.failureRates.init)."});
                                   return;
                               }
                               shared->initialized = true;
                               shared->startFailed = false;
                               if (onComplete) onComplete(StartResult{true, "The local primary network is ready."});
                           });
}

// Reports the request, decides its result and answers after the load time with either an ad or an
// error. `make` runs only on success and only then, so a failed load builds no ad.
template <typename Ad, typename Make>
void LocalPrimaryAdNetwork::LoadFullScreen(const std::string& id, AdKind kind, LoadDone<Ad> onLoaded, Make make) {
    shared_->context.Report(journal::kAdRequested, [&](engine::JournalEntry& e) {
        e.Add("network", "primary").Add("format", ToString(kind)).Add("unit", id);
    });
    // The capture calls DecideLoad right here, so failure rates changed during the wait leave this
    // request as it was.
    shared_->context.After(shared_->settings.loadSeconds,
                           [error = shared_->DecideLoad(id, kind), onLoaded = std::move(onLoaded), make = std::move(make)] {
                               if (!onLoaded) return;
                               if (error) {
                                   onLoaded(nullptr, error);
                               } else {
                                   onLoaded(make(), std::nullopt);
                               }
                           });
}

void LocalPrimaryAdNetwork::LoadInterstitial(const std::string& id, const LoadOptions&, LoadDone<InterstitialAd> onLoaded) {
    LoadFullScreen<InterstitialAd>(id, AdKind::Interstitial, std::move(onLoaded),
                                   [shared = shared_, id] { return std::make_unique<LocalInterstitialAd>(shared, id); });
}

void LocalPrimaryAdNetwork::LoadRewarded(const std::string& id, const LoadOptions&, LoadDone<RewardedAd> onLoaded) {
    LoadFullScreen<RewardedAd>(id, AdKind::Rewarded, std::move(onLoaded),
                               [shared = shared_, id] { return std::make_unique<LocalRewardedAd>(shared, id); });
}

void LocalPrimaryAdNetwork::LoadRewardedInterstitial(const std::string& id, const LoadOptions&,
                                                     LoadDone<RewardedBreakAd> onLoaded) {
    LoadFullScreen<RewardedBreakAd>(id, AdKind::RewardedInterstitial, std::move(onLoaded),
                                    [shared = shared_, id] { return std::make_unique<LocalRewardedBreakAd>(shared, id); });
}

void LocalPrimaryAdNetwork::LoadAppOpen(const std::string& id, ScreenOrientation orientation, const LoadOptions&,
                                        LoadDone<OpeningAd> onLoaded) {
    // The clock is read inside the function, when the load ends: a request made at second 100 with
    // a load time of 2 gives an ad stamped 102.
    LoadFullScreen<OpeningAd>(id, AdKind::AppOpen, std::move(onLoaded), [shared = shared_, id, orientation] {
        return std::make_unique<LocalOpeningAd>(shared, id, orientation, shared->context.clock.UtcNow());
    });
}

std::unique_ptr<Banner> LocalPrimaryAdNetwork::CreateBanner(const std::string& id, BannerSize size, BannerPlace position) {
    return std::make_unique<LocalBanner>(shared_, id, Resolve(size), position);
}

BannerSize LocalPrimaryAdNetwork::AdaptiveBannerSize(int width) const {
    const DisplayInfo screen = shared_->context.display->Current();
    // The full-width marker is swapped for the screen's width before the check below, so only a
    // real width can count as empty.
    const int units = width == BannerSize::kFullWidth ? screen.widthUnits() : width;
    // Without this, the clamp would give a banner of no width its minimum height.
    if (units <= 0) return {BannerSize::Type::Adaptive, 0, 0};
    const bool landscape = screen.landscape();
    // In landscape the height follows the short side of the screen, whatever width was asked for.
    const int basis = landscape ? screen.heightUnits() : units;
    // In portrait, a width of 400 gives 60, 320 gives 48 and is raised to 50, and 700 gives 105
    // and is cut to 90.
    const int height = std::clamp(static_cast<int>(std::lround(basis * kAdaptiveHeightShare)),
                                  landscape ? kLandscapeMinHeight : kPortraitMinHeight, kMaxAdaptiveHeight);
    return {BannerSize::Type::Adaptive, units, height};
}

BannerSize LocalPrimaryAdNetwork::Resolve(BannerSize size) const {
    if (size.type == BannerSize::Type::Adaptive && size.width == BannerSize::kFullWidth) {
        return AdaptiveBannerSize(BannerSize::kFullWidth);
    }
    // A full-width banner of another type takes the screen's width but keeps its own height.
    if (size.width == BannerSize::kFullWidth) size.width = shared_->context.display->Current().widthUnits();
    return size;
}

}  // namespace services
