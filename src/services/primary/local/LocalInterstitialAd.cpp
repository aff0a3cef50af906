/*
 * Builds an interstitial on the full-screen core and shows it with an empty reward callback, so
 * the view grants nothing.
 */
#include "services/primary/local/LocalInterstitialAd.h"

#include <utility>

namespace services {

LocalInterstitialAd::LocalInterstitialAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id)
    : core_(shared, *this, AdKind::Interstitial, std::move(id), shared->settings.showSeconds.interstitial) {}

void LocalInterstitialAd::Show() { core_.Present({}); }

}  // namespace services
