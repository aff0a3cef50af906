#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/SceneEvent.h"
#include "services/core/Signal.h"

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
    services::Signal<>::Subscription subscription_ = 0;
};

}  // namespace game
