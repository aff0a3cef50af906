/*
 * Keeps one rewarded interstitial loaded for the revive offer and runs the offer's countdown text.
 * A load is requested when the component is built and again each time an ad is shown; a successful
 * load lands in `rewardedInterstitialAd`, and showing moves it from there into `shown_`. The
 * reward callback, not the closing of the ad, leads to the revive through `GameManager`. The
 * countdown is separate: it restarts on each activation, changes only the text and does not show
 * the ad itself.
 */
#include "game/level/RewardIntersitialAdController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/JournalKinds.h"
#include "game/ads/AdsIDS.h"
#include "game/level/GameManager.h"
#include "services/Services.h"
#include "services/primary/PrimaryAdNetwork.h"

namespace game {

// At the scene's start, while the offer still waits closed, so the first offer of a level
// has its ad ready.
void RewardIntersitialAdController::OnBuilt() {
    // A unit id set in the scene wins; the asset is read only when that field is empty.
    if (liveId.empty()) {
        std::string error;
        if (auto ids = AdsIDS::Instance(error)) {
            liveId = ids->rewardedInterstitialID;
        } else {
            log().Error("The revive offer has no rewarded interstitial unit: " + error);
        }
    }
    RequestRewardedIntersitial();
}

void RewardIntersitialAdController::RequestRewardedIntersitial() {
    if (liveId.empty()) return;  // a bad id in the asset turns this ad off
    engine().System<services::Services>().primaryAds().LoadRewardedInterstitial(
        liveId, {},
        [self = engine::Ref<RewardIntersitialAdController>(this)](std::unique_ptr<services::RewardedBreakAd> ad,
                                                                  std::optional<services::AdFailure> error) {
            // The answer may come after this component is gone, so the callback holds a `Ref` and
            // tests it; the ad is then dropped with its `unique_ptr`.
            if (self) self->adLoadCallback(std::move(ad), error);
        });
}

void RewardIntersitialAdController::adLoadCallback(std::unique_ptr<services::RewardedBreakAd> ad,
                                                   const std::optional<services::AdFailure>& error) {
    if (error || !ad) return;  // the ad loaded before, if any, stays
    // These four handlers only log. The grant hangs on the callback given to `Show`, so a
    // dismissed ad by itself grants nothing.
    ad->ShowFailed.Subscribe(
        *this, [this](const services::AdFailure&) { log().Debug("Rewarded interstitial ad has failed to present."); });
    ad->Shown.Subscribe(*this, [this] { log().Debug("Rewarded interstitial ad has presented."); });
    ad->Closed.Subscribe(*this, [this] { log().Debug("Rewarded interstitial ad has dismissed presentation."); });
    ad->Paid.Subscribe(*this,
                       [this](const services::Revenue&) { log().Debug("Rewarded interstitial ad has received a paid event."); });
    rewardedInterstitialAd = std::move(ad);
}

void RewardIntersitialAdController::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) return;
    RequestRewardedIntersitial();
    // Kept until it closes: the next load replaces the slot while this one is on screen.
    shown_.Keep(std::move(rewardedInterstitialAd))
        .Show([self = engine::Ref<RewardIntersitialAdController>(this)](const services::Reward& reward) {
            if (self) self->userEarnedRewardCallback(reward);
        });
}

void RewardIntersitialAdController::userEarnedRewardCallback(const services::Reward&) {
    // With no level present, nothing is granted and no journal entry is written.
    GameManager* level = GameManager::instance.get();
    if (!level) return;
    engine().System<engine::Journal>().Record(journal::kRewardGranted, [](engine::JournalEntry& e) { e.Add("for", "revive"); });
    level->Refil();
    if (level->RewardInterstitial) level->RewardInterstitial->Activate(false);
}

// ---- countdown ----

void RewardIntersitialAdController::OnActivate() { StartRoutine(Countdown()); }

void RewardIntersitialAdController::OnDeactivate() {
    engine().System<engine::Audio>().SetListenerVolume(1);
    StopAllRoutines();
}

void RewardIntersitialAdController::ShowCount(int seconds) {
    if (timerchangeTxt) timerchangeTxt->text = kCountdownText + std::to_string(seconds);
}

engine::Routine RewardIntersitialAdController::Countdown() {
    ShowCount(kCountdownFrom);
    // No wait separates the two `ShowCount` calls, so 5 is overwritten by 4 before the routine
    // first yields.
    counter_ = kCountdownFrom - 1;
    ShowCount(counter_);
    while (true) {
        co_await engine::WaitSeconds(1);
        // Tested after the wait, so 0 also stays up for its second: 4, 3, 2, 1, 0 take five waits
        // in all.
        if (counter_ <= 0) break;
        --counter_;
        ShowCount(counter_);
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::RewardIntersitialAdController, "RewardIntersitialAdController") {
    SC_FIELD(timerchangeTxt);
    SC_FIELD(liveId);
    SC_METHOD(RequestRewardedIntersitial);
    SC_METHOD(ShowRewardedInterstitialAd);
}
