/*
 * A rewarded ad that leaves its id, readiness and showing to one core; it stops being ready once
 * the core counts it as shown or the ad is destroyed.
 */
#pragma once

#include <memory>
#include <string>

#include "services/primary/RewardedAd.h"
#include "services/primary/local/LocalFullScreenCore.h"

namespace services {

class LocalRewardedAd final : public RewardedAd {
public:
    LocalRewardedAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id);

    const std::string& id() const override { return core_.id(); }
    bool ready() const override { return core_.CanShow(); }
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override;

private:
    LocalFullScreenCore core_;
};

}  // namespace services
