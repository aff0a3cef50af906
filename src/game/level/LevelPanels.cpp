/*
 * Carries out the player's panel buttons, the auto-fire switch and the message line, acting on the
 * level through LevelContext. ButtonAction turns a button's name into one private handler, and the
 * handlers that leave the pause or the level call BackToFullSpeed before anything else. The level
 * number, the rating and the auto-fire choice go to the player profile, while MessageSequence is a
 * routine that waits between showing its text and blanking it.
 */
#include "game/level/LevelPanels.h"

#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/level/LevelContext.h"
#include "game/profile/CrossScene.h"
#include "services/Services.h"
#include "services/remote/RemoteConfig.h"

namespace game {

namespace {
constexpr const char* kMainMenuScene = "MainMenu";
constexpr const char* kHomeInterstitialSwitch = "Home_inter_ad_active_fps_shooting_qx";
}  // namespace

void LevelPanels::ButtonAction(const std::string& name) {
    static constexpr std::pair<std::string_view, void (LevelPanels::*)()> kButtons[] = {
        {"restart", &LevelPanels::Restart}, {"pause", &LevelPanels::Pause}, {"resume", &LevelPanels::Resume},
        {"home", &LevelPanels::Home},       {"next", &LevelPanels::Next},   {"rateus", &LevelPanels::RateNow},
        {"later", &LevelPanels::RateLater},
    };
    for (const auto& [button, action] : kButtons) {
        // Names must match exactly, case included; the first match runs and ends the search.
        if (name == button) return (this->*action)();
    }
}

// Leaving the pause, or the level, lets time run again and withdraws a freeze still due.
void LevelPanels::BackToFullSpeed() {
    level_.engine().time().SetScale(1);
    // If Resume comes 1 second after Pause, the freeze set for 1.6 seconds is still waiting and
    // would otherwise stop the game with the panel already closed.
    level_.CancelFreeze();
}

void LevelPanels::Restart() {
    BackToFullSpeed();
    level_.engine().scenes().Reload();
}

void LevelPanels::Pause() {
    level_.SetAim(false);
    // The freeze waits so that the panel's entrance can play.
    level_.FreezeAfter(kPauseFreezeDelay);
    level_.Show(PausePanel, "PausePanel", true);
    level_.AskForInterstitial();
}

void LevelPanels::Resume() {
    BackToFullSpeed();
    level_.SetAim(true);
    level_.Show(PausePanel, "PausePanel", false);
}

void LevelPanels::Home() {
    BackToFullSpeed();
    engine::Engine& engine = level_.engine();
    engine.scenes().Load(kMainMenuScene);
    // The menu load is already requested, so this remote switch decides only whether an ad is
    // asked for as well.
    if (engine.System<services::Services>().remoteConfig().GetValue(kHomeInterstitialSwitch).AsBool()) {
        engine.log().Debug("Remote Ads");
        if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstialAds();
    }
}

// The menu opens on the episode list and picks the level to play from the stored one.
void LevelPanels::Next() {
    BackToFullSpeed();
    // A reference, so the step and the wrap below change the level's own number. The profile is
    // written between them: leaving the last of 10 levels, number 9, stores 10 and then sets the
    // running number to 0.
    std::int32_t& levelNo = level_.levelNo();
    levelNo += 1;
    level_.profile().SetLevelNo(levelNo);
    if (static_cast<std::size_t>(levelNo) == level_.levelCount()) levelNo = 0;
    CrossScene::Of(level_.engine()).fromGameplay = true;  // the menu opens on the episode list
    level_.engine().scenes().Load(kMainMenuScene);
}

void LevelPanels::RateNow() {
    level_.profile().SetRated(1);
    level_.Show(RateUsPanel, "RateUsPanel", false);
}

// Closes the panel without marking the profile as rated.
void LevelPanels::RateLater() { level_.Show(RateUsPanel, "RateUsPanel", false); }

void LevelPanels::PlayClick() { level_.PlayEffect(Click); }

void LevelPanels::ShowAutoShoot() {
    // Set without notifying, so that showing the stored value does not count as a change by the
    // player. Only a stored 1 shows as on.
    if (AutoShootToggle) AutoShootToggle->SetIsOnWithoutNotify(level_.profile().AutoShoot() == 1);
}

void LevelPanels::StoreAutoShoot(bool on) { level_.profile().SetAutoShoot(on ? 1 : 0); }

// The text is taken by value because the routine outlives the call that starts it.
engine::Routine LevelPanels::MessageSequence(std::string msg) {
    if (!MessageText) {
        level_.engine().log().Warning("GameManager: no MessageText for \"" + msg + "\"");
        co_return;
    }
    // Switching the line off and on restarts its entrance animation.
    engine::SceneObject& line = MessageText->object();
    line.Activate(false);
    line.Activate(true);
    MessageText->text = msg;
    co_await engine::WaitSeconds(kMessageSeconds);
    // Checked again because the text object may have gone during the wait.
    if (MessageText) MessageText->text.clear();
}

void LevelPanels::RegisterFields(engine::PartFields<LevelPanels>& r) {
    SC_FIELD(PausePanel);
    SC_FIELD(RateUsPanel);
    SC_FIELD(AutoShootToggle);
    SC_FIELD(Click);
    SC_FIELD(MessageText);
}

}  // namespace game
