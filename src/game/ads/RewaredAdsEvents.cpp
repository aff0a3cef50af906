/*
 * Links the ad facade to the scene: one delayed call after activation subscribes to AdsManager's
 * reward signal, and each reward then raises the scene event.
 */
#include "game/ads/RewaredAdsEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/JournalKinds.h"
#include "game/ads/AdsManager.h"

namespace game {

void RewaredAdsEvents::OnActivate() {
    CallAfter(
        kSubscribeDelay, [this] { UserEnared(); }, "UserEnared");
}

void RewaredAdsEvents::OnDeactivate() {
    // A subscription still waiting must not arrive once the object is off.
    CancelCalls("UserEnared");
    subscription_.End();
}

void RewaredAdsEvents::UserEnared() {
    // The scene can call this too, besides the timer; without the active check a second call could
    // make one reward count twice. With no AdsManager yet, nothing is retried until the next call
    // or activation.
    if (!AdsManager::Instance || subscription_.active()) return;
    subscription_ = AdsManager::Instance->OnUserEarnedReward.Subscribe([this] { OnRewardedAdsDisplayed(); });
}

void RewaredAdsEvents::OnRewardedAdsDisplayed() {
    // Recorded before the event is raised, so the journal entry precedes whatever the bound grants
    // do.
    engine().System<engine::Journal>().Record(journal::kRewardGranted,
                                              [&](engine::JournalEntry& e) { e.Add("for", object().name()); });
    onRewardedAdsDisplayed.Raise();
}

void RewaredAdsEvents::ShowRewaredAd() {
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAds();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::RewaredAdsEvents, "RewaredAdsEvents") {
    SC_FIELD(onRewardedAdsDisplayed);
    SC_METHOD(UserEnared);
    SC_METHOD(OnRewardedAdsDisplayed);
    SC_METHOD(ShowRewaredAd);
}
