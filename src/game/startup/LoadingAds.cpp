#include "game/startup/LoadingAds.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void LoadingAds::OnCreate() { instance = this; }

// Only a stored 1 is a consent. Any other value (0, or something the game never writes)
// asks again instead of leaving the scene waiting with no panel and no load.
void LoadingAds::OnBegin() {
    const int consent = PlayerProfile(settings()).PrivacyChecked();
    if (consent != 1) {
        if (consent != 0) log().Warning("LoadingAds: a stored consent of " + std::to_string(consent) + " asks again");
        if (privacyPanel) privacyPanel->Activate(true);
        return;
    }
    if (privacyPanel) privacyPanel->Activate(false);
    BeginDelay();
}

void LoadingAds::privacyOk() {
    PlayerProfile(settings()).SetPrivacyChecked(1);
    if (privacyPanel) privacyPanel->Activate(false);
    BeginDelay();
}

void LoadingAds::BeginDelay() {
    if (started_) return;
    started_ = true;
    StartRoutine(coDelay());
}

engine::Routine LoadingAds::coDelay() {
    co_await engine::WaitSeconds(kFirstWaitSeconds);
    myCo();
}

void LoadingAds::myCo() { StartRoutine(delayFillMount()); }

engine::Routine LoadingAds::delayFillMount() {
    for (int frames = 0; frames < kDelayFrames; ++frames) co_await engine::WaitSeconds(0);
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAppOpen();
    co_await engine::WaitSeconds(kAdWaitSeconds);
    scenes().Load(kMenuScene);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::LoadingAds, "LoadingAds") {
    SC_FIELD(imgLoading);
    SC_FIELD(privacyPanel);
    SC_METHOD(privacyOk);
    SC_METHOD(myCo);
}
