/*
 * Drives the second ad network from one object that survives scene changes. OnCreate settles the
 * ids and requests the interstitial; OnBegin starts the network, requests the rewarded placement
 * and publishes Instance. The network reports back through the listener methods, which write each
 * outcome to DebugLog; ShowEnded also hands the view to rewarded_, which grants and reloads.
 * Interstitial calls use VIDEO_PLACEMENT, rewarded ones _adUnitId.
 */
#include "game/ads/SecondNetworkScript.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "services/Services.h"
#include "services/second/SecondAdNetwork.h"

namespace game {

services::SecondAdNetwork& SecondNetworkScript::Network() const { return engine().System<services::Services>().secondAds(); }

void SecondNetworkScript::OnCreate() {
    engine().KeepAcrossScenes(object());
    // The ids first, so the placement loaded is the one that will be shown.
    TakeIds();
    Network().Load(VIDEO_PLACEMENT, this);
}

void SecondNetworkScript::TakeIds() {
    // An asset that is already loaded wins; otherwise it is loaded by name. If that fails as well,
    // ids stays null and the four fields keep the values they had, so a missing asset is logged
    // but does not stop the network from starting.
    std::shared_ptr<const AdsIDS> ids = AdsIDS::Loaded();
    if (ids) {
        log().Debug("AdsIDS.instance Has Been Found");
    } else {
        log().Debug("AdsIDS.instance cannot be found");
        std::string error;
        ids = AdsIDS::Load(AdsIDS::kResourceName, error);
        if (ids) {
            log().Debug("AdsIDS.instance Has Been Re Assigned and Managed Successfully");
        } else {
            log().Error("The second network keeps the scene's ids: " + error);
        }
    }
    if (ids) {
        GAME_ID = ids->SecondAdsID;
        VIDEO_PLACEMENT = ids->InterstialPlaceMentID;
        REWARDED_VIDEO_PLACEMENT = ids->RewardedPlacementId;
        BANNER_PLACEMENT = ids->placementIdBanner;
    }
    // Copied with or without the asset, so the rewarded calls have an id either way. rewarded_
    // refers to this field rather than to a copy, which is why it follows the change although it
    // was built earlier.
    _adUnitId = REWARDED_VIDEO_PLACEMENT;
}

void SecondNetworkScript::OnBegin() {
    services::SecondAdNetwork& network = Network();
    // Only the log line depends on this; Start and Load are called either way.
    if (network.supported()) {
        log().Debug(std::string(engine::ToString(engine().System<engine::Platform>().platform())) +
                    " supported by Advertisement");
    }
    network.Start(GAME_ID, testMode, this);
    network.Load(_adUnitId, this);
    // Published last, so code that finds Instance set knows that Start and the first rewarded load
    // have been requested.
    Instance = this;
}

void SecondNetworkScript::ShowIntertitialSecond() {
    Network().Show(VIDEO_PLACEMENT, this);
    // The next interstitial is requested right after the show, without waiting for the view to
    // end; ShowEnded reloads only the rewarded placement.
    LoadNonRewardedAd();
}

void SecondNetworkScript::LoadNonRewardedAd() { Network().Load(VIDEO_PLACEMENT, this); }
// Uses the copy made by TakeIds, so changing REWARDED_VIDEO_PLACEMENT afterwards does not affect
// this call or the shows below.
void SecondNetworkScript::LoadRewardedAd() { Network().Load(_adUnitId, this); }
void SecondNetworkScript::ShowRewardedAd() { Network().Show(_adUnitId, this); }
void SecondNetworkScript::ShowSecondRewardedVideo() { Network().Show(_adUnitId, nullptr); }

void SecondNetworkScript::ToggleBanner() {
    // The old value picks the action: with showBanner false, the first call sets it to true and
    // shows the banner, and the second sets it back and hides it.
    const bool wasShown = showBanner;
    showBanner = !showBanner;
    services::SecondNetworkBanner& banner = Network().Banner();
    if (wasShown) {
        banner.Hide(false);
    } else {
        banner.Show(BANNER_PLACEMENT);
    }
}

void SecondNetworkScript::OnGameIDFieldChanged(const std::string& text) { GAME_ID = text; }

engine::Signal<const std::string&>& SecondNetworkScript::OnDebugLog(engine::Engine& engine) {
    // The signal lives in the engine's own storage under this local type, not in the component, so
    // listeners do not depend on the script's lifetime and each engine has its own.
    struct Console {
        engine::Signal<const std::string&> lines;
    };
    return engine.locals().Get<Console>().lines;
}

void SecondNetworkScript::DebugLog(const std::string& message) {
    if (auto& console = OnDebugLog(engine()); !console.empty()) console.Emit(message);
    log().Debug(message);
}

void SecondNetworkScript::Started() { DebugLog("Init Success"); }

void SecondNetworkScript::StartFailed(services::StartError error, const std::string& message) {
    DebugLog(fmt::format("Init Failed: [{}]: {}", services::ToString(error), message));
}

void SecondNetworkScript::PlacementLoaded(const std::string& placementId) { DebugLog("Load Success: " + placementId); }

void SecondNetworkScript::PlacementLoadFailed(const std::string& placementId, services::PlacementLoadError error,
                                              const std::string& message) {
    DebugLog(fmt::format("Load Failed: [{}:{}] {}", placementId, services::ToString(error), message));
}

void SecondNetworkScript::ShowFailed(const std::string& placementId, services::PlacementShowError error,
                                     const std::string& message) {
    DebugLog(fmt::format("Show Failed: [{}:{}] {}", placementId, services::ToString(error), message));
}

void SecondNetworkScript::ShowStarted(const std::string& placementId) { DebugLog("Show Start: " + placementId); }
void SecondNetworkScript::ShowClicked(const std::string& placementId) { DebugLog("Show Click: " + placementId); }

void SecondNetworkScript::ShowEnded(const std::string& placementId, services::ShowResult state) {
    DebugLog(fmt::format("Show Complete: [{}:{}]", placementId, services::ToString(state)));
    // Interstitial views end here too; the placement check inside ViewEnded keeps them from
    // earning a reward.
    rewarded_.ViewEnded(placementId, state);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SecondNetworkScript, "SecondNetworkScript") {
    SC_FIELD(GAME_ID);
    SC_FIELD(BANNER_PLACEMENT);
    SC_FIELD(VIDEO_PLACEMENT);
    SC_FIELD(REWARDED_VIDEO_PLACEMENT);
    SC_FIELD(testMode);
    SC_FIELD(showBanner);
    SC_METHOD(ShowIntertitialSecond);
    SC_METHOD(LoadNonRewardedAd);
    SC_METHOD(LoadRewardedAd);
    SC_METHOD(ShowRewardedAd);
    SC_METHOD(ShowSecondRewardedVideo);
    SC_METHOD(ToggleBanner);
    SC_METHOD(OnGameIDFieldChanged);
}
