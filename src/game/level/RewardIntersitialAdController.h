#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ads/ShownAds.h"
#include "services/primary/RewardedBreakAd.h"

namespace game {

// On the level's revive offer: counts down "Your Ad Begins In 4 ... 0" while the offer is
// open, and keeps a rewarded interstitial of the primary network loaded; watching it to
// the end revives the player and closes the offer.
class RewardIntersitialAdController : public engine::Behaviour {
public:
    static constexpr const char* kCountdownText = "Your Ad Begins In ";
    static constexpr int kCountdownFrom = 5;

    engine::Ref<engine::Text> timerchangeTxt;
    std::unique_ptr<services::RewardedBreakAd> rewardedInterstitialAd;
    // The production unit every request uses; from the "Ad ids" asset when the scene leaves it empty.
    std::string liveId;

    void RequestRewardedIntersitial();
    void ShowRewardedInterstitialAd();
    void userEarnedRewardCallback(const services::Reward& reward);

protected:
    void OnBuilt() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void adLoadCallback(std::unique_ptr<services::RewardedBreakAd> ad, const std::optional<services::AdFailure>& error);
    engine::Routine Countdown();
    void ShowCount(int seconds);

    int counter_ = 0;
    ShownAds shown_;
};

}  // namespace game
