/*
 * Runs one background level load at a time behind a loading image and lets the player decide when
 * to enter. LoadLevel starts a routine that polls the load each frame, shows its progress and
 * offers the continue button, whose tap activates the load held in operations_. Failures and
 * deactivation return to the idle state, from which another level can be started.
 */
#include "game/startup/LoadingLevelController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistration.h"
#include "engine/core/SceneLoad.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingLevelController::OnCreate() {
    instance = this;
    if (TabToContinueBtn) TabToContinueBtn->Activate(false);
}

void LoadingLevelController::LoadLevel(const std::string& name) {
    // A second tap on an episode while one level loads must not start another.
    if (loading_) {
        log().Warning("LoadingLevelController: \"" + operations_->sceneName() + "\" is loading; \"" + name + "\" is not started");
        return;
    }
    if (!live()) {
        log().Error("LoadingLevelController: the loading screen is switched off; \"" + name + "\" is not started");
        return;
    }
    // Set before the routine starts: if it fails at once, BackToIdle clears the flag, and setting
    // it afterwards would block later loads.
    loading_ = true;
    StartRoutine(WaitLoaing(name));
}

// Switched off while loading: the routine has ended, so nothing would ever let the level in.
void LoadingLevelController::OnDeactivate() {
    if (loading_) BackToIdle();
}

// The name is taken by value because the routine outlives the call, and LoadLevel's reference may
// be gone by then.
engine::Routine LoadingLevelController::WaitLoaing(std::string name) {
    if (LoadingImage) LoadingImage->Activate(true);
    if (TabToContinueBtn) TabToContinueBtn->Activate(false);
    ShowProgress(0);
    std::shared_ptr<engine::SceneLoad> load = scenes().LoadInBackground(name);
    if (!load) {
        log().Error("LoadingLevelController: there is no scene \"" + name + "\" to load; staying on the menu");
        BackToIdle();
        co_return;
    }
    operations_ = load;
    while (!load->done()) {
        // A load at 0.45 shows as 0.5, and one held at 0.9 shows as 1. The button therefore
        // appears from a raw progress of 0.855.
        const float shown = std::clamp(load->progress() / kHeldProgress, 0.0f, 1.0f);
        ShowProgress(shown);
        if (shown >= kContinueAt && TabToContinueBtn) TabToContinueBtn->Activate(true);
        co_await engine::NextFrame();
    }
    // After a success nothing is reset, so further LoadLevel calls are still turned away.
    if (load->failed()) {
        log().Error("LoadingLevelController: \"" + name + "\" could not be loaded; staying on the menu");
        BackToIdle();
    }
}

void LoadingLevelController::TapToContinue() {
    // Without a load under way a tap does nothing.
    if (operations_) operations_->Activate();
}

void LoadingLevelController::ShowProgress(float shown) {
    if (ProgressBar) ProgressBar->SetFillAmount(shown);
    // Rounded down, so 0.996 shows 99% and only a full bar shows 100%.
    if (ProgressText) ProgressText->text = std::to_string(static_cast<int>(std::floor(shown * 100.0f))) + "%";
}

void LoadingLevelController::BackToIdle() {
    operations_.reset();
    loading_ = false;
    if (TabToContinueBtn) TabToContinueBtn->Activate(false);
    if (LoadingImage) LoadingImage->Activate(false);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::LoadingLevelController, "LoadingLevelController") {
    SC_FIELD(LoadingImage);
    SC_FIELD(TabToContinueBtn);
    SC_FIELD(ProgressBar);
    SC_FIELD(ProgressText);
    SC_METHOD(LoadLevel);
    SC_METHOD(TapToContinue);
}
