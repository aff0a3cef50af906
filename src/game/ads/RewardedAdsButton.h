#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/SecondRewardedPlacement.h"
#include "services/second/SecondAdListeners.h"

namespace game {

// A button for the second network's rewarded placement: it becomes tappable once the
// placement has loaded and shows it when tapped; after a view, or a show the network
// refused, it loads again. It grants nothing itself.
class RewardedAdsButton : public engine::Behaviour, public services::SecondLoadListener, public services::SecondShowListener {
public:
    engine::Ref<engine::Button> _showAdButton;
    std::string _androidAdUnitId = AdsIDS::kDefaultRewardedPlacement;
    std::string _iOSAdUnitId;  // not used in this build
    std::string _adUnitId;     // the placement in use

    void LoadAd();
    void ShowAd();

    void PlacementLoaded(const std::string& placementId) override;
    void PlacementLoadFailed(const std::string& placementId, services::PlacementLoadError error,
                             const std::string& message) override;
    void ShowFailed(const std::string& placementId, services::PlacementShowError error, const std::string& message) override;
    void ShowStarted(const std::string& placementId) override;
    void ShowClicked(const std::string& placementId) override;
    void ShowEnded(const std::string& placementId, services::ShowResult state) override;

protected:
    void OnCreate() override;
    void OnRemove() override;

private:
    void SetInteractable(bool interactable);

    engine::Subscription clicking_;  // one, however often the placement loads again
    // Grants nothing here: the completion is only logged.
    const SecondRewardedPlacement rewarded_{_adUnitId, [this] { log().Debug("Rewarded Ads Completed: " + _adUnitId); },
                                            [this] { LoadAd(); }};
};

}  // namespace game
