/*
 * An interstitial whose id, readiness and showing come from one core, which keeps a reference back
 * to this object as the owner of the ad.
 */
#pragma once

#include <memory>
#include <string>

#include "services/primary/InterstitialAd.h"
#include "services/primary/local/LocalFullScreenCore.h"

namespace services {

class LocalInterstitialAd final : public InterstitialAd {
public:
    LocalInterstitialAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id);

    const std::string& id() const override { return core_.id(); }
    bool ready() const override { return core_.CanShow(); }
    void Show() override;

private:
    LocalFullScreenCore core_;
};

}  // namespace services
