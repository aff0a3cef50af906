#pragma once

#include <functional>

#include "services/primary/FullScreenAd.h"

namespace services {

// `onUserEarnedReward` is called (on the frame loop, before the closed event) only when
// the view was watched to the end.
class RewardedAd : public FullScreenAd {
public:
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

}  // namespace services
