#pragma once

#include <functional>

#include "services/primary/FullScreenAd.h"

namespace services {

// Like a rewarded ad, but the network may show it without the player asking first.
class RewardedBreakAd : public FullScreenAd {
public:
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

}  // namespace services
