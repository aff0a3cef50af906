/*
 * Takes the game from its first scene to the menu, with privacy consent as the gate. OnBegin
 * either goes straight to BeginLoading or shows the panel and stops, leaving OK to store the
 * consent and continue. Both paths meet in BeginLoading, whose flag lets waitForFeature start
 * once.
 */
#include "game/startup/StartUpController.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/ads/AdsManager.h"
#include "game/ads/StoreLinks.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void StartUpController::OnBegin() {
    PlayerProfile profile(settings());
    profile.SetSplashScreeen(1);
    // Only the key's presence counts: any stored value is a consent given.
    if (!profile.HasPrivacyChecked()) {
        if (PrivacypolicyPanel) PrivacypolicyPanel->Activate(true);
        // Nothing is loading at this point; only OK moves the scene on.
        return;
    }
    if (PrivacypolicyPanel) PrivacypolicyPanel->Activate(false);
    BeginLoading();
}

void StartUpController::OK() {
    // Stored before loading begins, so that the key is present at the next start and the panel is
    // skipped.
    PlayerProfile(settings()).SetPrivacyChecked(1);
    if (PrivacypolicyPanel) PrivacypolicyPanel->Activate(false);
    BeginLoading();
}

void StartUpController::OpenPrivacyPolicy() {
    std::string error;
    const std::shared_ptr<const StoreLinks> links = StoreLinks::Get(error);
    // Without links the reason goes to the log and the panel stays as it is, so the player can
    // still accept.
    if (!links) {
        log().Error("StartUpController: no privacy policy address: " + error);
        return;
    }
    engine().System<engine::Platform>().OpenUrl(links->privacyPolicy);
}

// One start per run: a second tap on accept must not load the menu twice.
void StartUpController::BeginLoading() {
    if (started_) return;
    started_ = true;
    StartRoutine(waitForFeature());
}

engine::Routine StartUpController::waitForFeature() {
    if (LoadingScreen) LoadingScreen->Activate(true);
    // The ad is optional: with no manager the routine still waits and loads the menu.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAppOpen();
    // The two waits add up to 6.55 s and are fixed, whether or not an ad appears.
    co_await engine::WaitRealSeconds(kAdWaitSeconds);
    co_await engine::WaitRealSeconds(kSettleSeconds);
    scenes().Load(kMenuScene);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::StartUpController, "StartUpController") {
    SC_FIELD(PrivacypolicyPanel);
    SC_FIELD(LoadingScreen);
    SC_METHOD(OK);
    SC_METHOD(OpenPrivacyPolicy);
}
