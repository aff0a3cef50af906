/*
 * Settles an ended view of one placement: other ids are ignored, the reward comes only for
 * Completed, and the reload follows whatever the result.
 */
#include "game/ads/SecondRewardedPlacement.h"

#include "game/ads/RewardManager.h"

namespace game {

void SecondRewardedPlacement::ViewEnded(const std::string& placementId, services::ShowResult state) const {
    if (placementId != placementId_) return;
    if (state == services::ShowResult::Completed && onCompleted_) onCompleted_();
    if (loadAgain_) loadAgain_();
}

void SecondRewardedPlacement::GrantThroughRewardManager() {
    if (RewardManager::Instance) RewardManager::Instance->OnEndRewardedAds();
}

}  // namespace game
