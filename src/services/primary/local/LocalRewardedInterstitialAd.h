/*
 * A rewarded interstitial built around one core, which refers back to this object as the ad's
 * owner and reports it as showable only while it is neither shown nor destroyed.
 */
#pragma once

#include <memory>
#include <string>

#include "services/primary/RewardedInterstitialAd.h"
#include "services/primary/local/LocalFullScreenCore.h"

namespace services {

class LocalRewardedInterstitialAd final : public RewardedInterstitialAd {
public:
    LocalRewardedInterstitialAd(std::shared_ptr<LocalPrimaryShared> shared, std::string adUnitId);

    const std::string& adUnitId() const override { return core_.adUnitId(); }
    bool CanShowAd() const override { return core_.CanShow(); }
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override;

private:
    LocalFullScreenCore core_;
};

}  // namespace services
