#include "services/primary/local/LocalRewardedInterstitialAd.h"

#include <utility>

namespace services {

LocalRewardedInterstitialAd::LocalRewardedInterstitialAd(std::shared_ptr<LocalPrimaryShared> shared,
                                                         std::string id)
    : core_(shared, *this, AdKind::RewardedInterstitial, std::move(id),
            shared->settings.showSeconds.rewardedInterstitial) {}

void LocalRewardedInterstitialAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    // Still a rewarded view when no one listens for the grant.
    if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
    core_.Present(std::move(onUserEarnedReward));
}

}  // namespace services
