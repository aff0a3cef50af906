#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "services/primary/RewardedAd.h"
#include "services/primary/RewardedBreakAd.h"
#include "services/primary/local/LocalFullScreenCore.h"

namespace services {

// A local ad that grants when watched to the end. The rewarded ad and the rewarded
// interstitial behave the same on this network; they differ in kind and show time only.
template <typename Base, AdKind Kind, double FullScreenSeconds::*ShowSeconds>
class LocalRewarded final : public Base {
public:
    LocalRewarded(std::shared_ptr<LocalPrimaryShared> shared, std::string id)
        : core_(shared, *this, Kind, std::move(id), shared->settings.showSeconds.*ShowSeconds) {}

    const std::string& id() const override { return core_.id(); }
    bool ready() const override { return core_.CanShow(); }
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        // Still a rewarded view when no one listens for the grant.
        if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
        core_.Present(std::move(onUserEarnedReward));
    }

private:
    LocalFullScreenCore core_;
};

using LocalRewardedAd = LocalRewarded<RewardedAd, AdKind::Rewarded, &FullScreenSeconds::rewarded>;
using LocalRewardedBreakAd =
    LocalRewarded<RewardedBreakAd, AdKind::RewardedInterstitial, &FullScreenSeconds::rewardedInterstitial>;

}  // namespace services
