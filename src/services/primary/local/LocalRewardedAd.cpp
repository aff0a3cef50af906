#include "services/primary/local/LocalRewardedAd.h"

#include <utility>

namespace services {

LocalRewardedAd::LocalRewardedAd(std::shared_ptr<LocalPrimaryShared> shared, std::string id)
    : core_(shared, *this, AdKind::Rewarded, std::move(id), shared->settings.showSeconds.rewarded) {}

void LocalRewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    // Still a rewarded view when no one listens for the grant.
    if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
    core_.Present(std::move(onUserEarnedReward));
}

}  // namespace services
