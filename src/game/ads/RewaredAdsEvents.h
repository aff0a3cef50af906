#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Subscription.h"
#include "engine/scene/SceneEvent.h"

namespace game {

// Forwards the facade's primary-network rewards to the grants bound in the scene, while
// its object is enabled.
class RewaredAdsEvents : public engine::Behaviour {
public:
    static constexpr float kSubscribeDelay = 1.0f;

    engine::SceneEvent onRewardedAdsDisplayed;

    void UserEnared();
    void OnRewardedAdsDisplayed();
    // For a button.
    void ShowRewaredAd();

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Subscription subscription_;
};

}  // namespace game
