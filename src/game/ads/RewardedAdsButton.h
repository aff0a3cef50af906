#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsIDS.h"
#include "services/second/SecondAdListeners.h"

namespace game {

// A button for the second network's rewarded placement: it becomes tappable once the
// placement has loaded and shows it when tapped. It grants nothing itself.
class RewardedAdsButton : public engine::Behaviour,
                          public services::SecondLoadListener,
                          public services::SecondShowListener {
public:
    engine::Ref<engine::Button> _showAdButton;
    std::string _androidAdUnitId = AdsIDS::kDefaultRewardedPlacement;
    std::string _iOSAdUnitId;  // not used in this build
    std::string _adUnitId;  // the placement in use

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, services::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, services::ShowError error, const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, services::ShowCompletionState state) override;

protected:
    void OnCreate() override;
    void OnRemove() override;

private:
    void SetInteractable(bool interactable);

    int clickListener_ = 0;
};

}  // namespace game
