/*
 * Runs the button through a repeating load and show cycle. LoadAd passes this object to the
 * network as listener; PlacementLoaded hooks up the tap and switches the button on; ShowAd
 * switches it off and starts the view; ShowEnded or ShowFailed leads back to LoadAd. OnCreate only
 * prepares the id and the button, so the cycle begins with a LoadAd call from elsewhere.
 */
#include "game/ads/RewardedAdsButton.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "services/Services.h"
#include "services/second/SecondAdNetwork.h"

namespace game {

// The id has to be set before the first LoadAd: the callbacks compare against it, and rewarded_
// reads this same field by reference.
void RewardedAdsButton::OnCreate() {
    // This build is the Android one.
    _adUnitId = _androidAdUnitId;
    SetInteractable(false);
}

// The click handler captures this component, so it must not outlive it on a button that may belong
// to another object.
void RewardedAdsButton::OnRemove() { clicking_.End(); }

void RewardedAdsButton::SetInteractable(bool interactable) {
    if (_showAdButton) _showAdButton->interactable = interactable;
}

void RewardedAdsButton::LoadAd() {
    log().Debug("Loading Ad: " + _adUnitId);
    engine().System<services::Services>().secondAds().Load(_adUnitId, this);
}

void RewardedAdsButton::PlacementLoaded(const std::string& placementId) {
    if (placementId != _adUnitId) return;
    log().Debug("Ad Loaded: " + placementId);
    if (!_showAdButton) return;
    // One handler however often the placement loads again, so a tap shows one ad.
    if (!clicking_.active()) clicking_ = _showAdButton->onClick.AddListener([this] { ShowAd(); });
    SetInteractable(true);
}

void RewardedAdsButton::ShowAd() {
    // Off before the request goes out, so a second tap cannot ask for the same load again.
    SetInteractable(false);
    engine().System<services::Services>().secondAds().Show(_adUnitId, this);
}

// Passes on the end of any view; rewarded_ ignores other placements and calls LoadAd after a view
// of this one.
void RewardedAdsButton::ShowEnded(const std::string& placementId, services::ShowResult state) {
    rewarded_.ViewEnded(placementId, state);
}

void RewardedAdsButton::PlacementLoadFailed(const std::string& placementId, services::PlacementLoadError error,
                                            const std::string& message) {
    log().Debug(fmt::format("Error loading Ad Unit {}: {} - {}", placementId, services::ToString(error), message));
}

void RewardedAdsButton::ShowFailed(const std::string& placementId, services::PlacementShowError error,
                                   const std::string& message) {
    log().Debug(fmt::format("Error showing Ad Unit {}: {} - {}", placementId, services::ToString(error), message));
    // The tap switched the button off; it comes back once an ad is loaded again.
    if (placementId == _adUnitId) LoadAd();
}

void RewardedAdsButton::ShowStarted(const std::string&) {}
void RewardedAdsButton::ShowClicked(const std::string&) {}

}  // namespace game

SC_REGISTER_COMPONENT(game::RewardedAdsButton, "RewardedAdsButton") {
    SC_FIELD(_showAdButton);
    SC_FIELD(_androidAdUnitId);
    SC_FIELD(_iOSAdUnitId);
    SC_METHOD(LoadAd);
    SC_METHOD(ShowAd);
}
