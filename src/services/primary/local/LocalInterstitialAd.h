#pragma once

#include <memory>
#include <string>

#include "services/primary/InterstitialAd.h"
#include "services/primary/local/LocalFullScreenCore.h"

namespace services {

class LocalInterstitialAd final : public InterstitialAd {
public:
    LocalInterstitialAd(std::shared_ptr<LocalPrimaryShared> shared, std::string adUnitId);

    const std::string& adUnitId() const override { return core_.adUnitId(); }
    bool CanShowAd() const override { return core_.CanShow(); }
    void Show() override;

private:
    LocalFullScreenCore core_;
};

}  // namespace services
