#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// The first scene's controller: asks once for privacy consent, then shows the loading
// screen, asks the ads facade for the app-open ad and, after a wait in real time (so it
// runs on whatever the time scale), loads the menu.
class StartUpController : public engine::Behaviour {
public:
    static constexpr float kAdWaitSeconds = 6.5f;
    static constexpr float kSettleSeconds = 0.05f;
    static constexpr const char* kMenuScene = "MainMenu";

    engine::Ref<engine::SceneObject> PrivacypolicyPanel;
    engine::Ref<engine::SceneObject> LoadingScreen;

    // The consent panel's accept button.
    void OK();
    // The consent panel's link to the full policy.
    void OpenPrivacyPolicy();

    bool leaving() const { return started_; }

protected:
    void OnBegin() override;

private:
    void BeginLoading();
    engine::Routine waitForFeature();

    bool started_ = false;
};

}  // namespace game
