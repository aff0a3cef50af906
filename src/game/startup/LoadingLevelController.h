#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
class SceneLoad;
class Text;
}  // namespace engine

namespace game {

// The loading screen in front of a level: loads the gameplay scene in the background
// under a loading image with a progress bar, and lets it in only when the player taps
// continue, which shows once the load is ready. Lives in the menu scene.
class LoadingLevelController : public engine::Behaviour {
public:
    // The shown progress is the load's divided by the 0.9 it holds at until allowed in.
    static constexpr float kHeldProgress = 0.9f;
    static constexpr float kContinueAt = 0.95f;

    static constexpr engine::PerEngineRef<LoadingLevelController> instance{};

    engine::Ref<engine::SceneObject> LoadingImage;
    engine::Ref<engine::SceneObject> TabToContinueBtn;
    engine::Ref<engine::Image> ProgressBar;  // optional: filled with the shown progress
    engine::Ref<engine::Text> ProgressText;  // optional: the shown progress in per cent

    void LoadLevel(const std::string& name);
    void TapToContinue();

    bool loading() const { return loading_; }
    const std::shared_ptr<engine::SceneLoad>& operations() const { return operations_; }

protected:
    void OnCreate() override;
    void OnDeactivate() override;

private:
    engine::Routine WaitLoaing(std::string name);
    void ShowProgress(float shown);
    void BackToIdle();

    std::shared_ptr<engine::SceneLoad> operations_;
    bool loading_ = false;
};

}  // namespace game
