#include "services/primary/local/LocalInterstitialAd.h"

#include <utility>

namespace services {

LocalInterstitialAd::LocalInterstitialAd(std::shared_ptr<LocalPrimaryShared> shared, std::string adUnitId)
    : core_(shared, *this, AdFormat::Interstitial, std::move(adUnitId), shared->settings.showSeconds.interstitial) {}

void LocalInterstitialAd::Show() { core_.Present({}); }

}  // namespace services
