#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/SecondRewardedPlacement.h"
#include "services/second/SecondAdListeners.h"

namespace services {
class SecondAdNetwork;
}

namespace game {

// The second ad network's own persistent object: starts the network, shows its
// interstitial placement for the facade's break and grants completed rewarded videos
// through RewardManager. Ids come from the "Ad ids" asset.
class SecondNetworkScript : public engine::Behaviour,
                            public services::SecondStartListener,
                            public services::SecondLoadListener,
                            public services::SecondShowListener {
public:
    static constexpr engine::PerEngineRef<SecondNetworkScript> Instance{};
    // Every diagnostic line of the engine's script, for an on-screen console; one can
    // listen before the script is there.
    static engine::Signal<const std::string&>& OnDebugLog(engine::Engine& engine);

    std::string GAME_ID;
    std::string BANNER_PLACEMENT = AdsIDS::kDefaultBannerPlacement;
    std::string VIDEO_PLACEMENT = AdsIDS::kDefaultInterstitialPlacement;
    std::string REWARDED_VIDEO_PLACEMENT = AdsIDS::kDefaultRewardedPlacement;
    std::string _adUnitId;
    bool testMode = false;
    bool showBanner = false;

    void ShowIntertitialSecond();
    void LoadNonRewardedAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void ShowSecondRewardedVideo();
    void ToggleBanner();
    void OnGameIDFieldChanged(const std::string& text);

    void Started() override;
    void StartFailed(services::StartError error, const std::string& message) override;
    void PlacementLoaded(const std::string& placementId) override;
    void PlacementLoadFailed(const std::string& placementId, services::PlacementLoadError error,
                             const std::string& message) override;
    void ShowFailed(const std::string& placementId, services::PlacementShowError error, const std::string& message) override;
    void ShowStarted(const std::string& placementId) override;
    void ShowClicked(const std::string& placementId) override;
    void ShowEnded(const std::string& placementId, services::ShowResult state) override;

protected:
    void OnCreate() override;
    void OnBegin() override;

private:
    services::SecondAdNetwork& Network() const;
    void TakeIds();
    void DebugLog(const std::string& message);

    // Bound to _adUnitId by reference, so a later change of that field is followed without
    // rebuilding this member; a copy would stay at the empty start value. _adUnitId must remain
    // declared above it. The lambda keeps a bare this, which holds because the member dies with
    // its object.
    const SecondRewardedPlacement rewarded_{_adUnitId, &SecondRewardedPlacement::GrantThroughRewardManager,
                                            [this] { LoadRewardedAd(); }};
};

}  // namespace game
