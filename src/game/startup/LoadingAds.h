#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
}

namespace game {

// The other start-up controller: consent by the key's value, then waits in scaled game
// time and about a hundred frames around the app-open request before loading the menu.
class LoadingAds : public engine::Behaviour {
public:
    static constexpr float kFirstWaitSeconds = 2.5f;
    static constexpr int kDelayFrames = 100;
    static constexpr float kAdWaitSeconds = 6.3f;
    static constexpr const char* kMenuScene = "MainMenu";

    static constexpr engine::PerEngineRef<LoadingAds> instance{};

    engine::Ref<engine::Image> imgLoading;  // placed in the scene; not driven from here
    engine::Ref<engine::SceneObject> privacyPanel;

    // The consent panel's accept button.
    void privacyOk();
    void myCo();

    bool leaving() const { return started_; }

protected:
    void OnCreate() override;
    void OnBegin() override;

private:
    void BeginDelay();
    engine::Routine coDelay();
    engine::Routine delayFillMount();

    bool started_ = false;
};

}  // namespace game
