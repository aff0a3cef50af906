#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PerEngineRef.h"
#include "game/profile/CrossScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/util/Clock.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class PlayerProfile;

// The menu scene's controller: owns the top-level panels and the character models of the
// home screen, routes the menu's buttons, switches effects and music, keeps the cash
// labels current, opens the daily reward when it is due and, after a level's "next",
// reopens straight on the episode list. The other menu panels reach it through `instance`.
class MainMenuController : public engine::Behaviour {
public:
    static constexpr int kAddedCurrency = 500;
    static constexpr float kLoadingSeconds = 6.0f;

    // Carried across scene changes, one set per engine (CrossScene).
    // Set by the level's "next" button: the menu then opens the episode list.
    static bool& fromGameplay(engine::Engine& engine) { return CrossScene::Of(engine).fromGameplay; }
    // Where the store overlay returns to: 1 home, 2 guns, 3 characters, 4 chapters, 5 episodes.
    static std::int32_t& panel_no(engine::Engine& engine) { return CrossScene::Of(engine).panel_no; }
    static constexpr engine::PerEngineRef<MainMenuController> instance{};

    // ---- scene fields ----
    engine::Ref<engine::SceneObject> MainMenuPanel;
    engine::Ref<engine::SceneObject> GunsSelectionPanel;
    engine::Ref<engine::SceneObject> ChapterSelectionPanel;
    engine::Ref<engine::SceneObject> EpisodeSelectionPanel;
    engine::Ref<engine::SceneObject> PlayerSelectionPanel;
    engine::Ref<engine::SceneObject> SettingsPanel;
    engine::Ref<engine::SceneObject> StorePanel;
    engine::Ref<engine::SceneObject> ExitPanel;
    engine::Ref<engine::SceneObject> CashSubPanel;
    engine::Ref<engine::SceneObject> AmmoSubPanel;
    engine::Ref<engine::SceneObject> HealthSubPanel;
    engine::Ref<engine::SceneObject> GrenadesSubPanel;
    engine::Ref<engine::SceneObject> DailyRewardPanel;
    engine::Ref<engine::SceneObject> loadingScreen;
    std::vector<engine::Ref<engine::SceneObject>> MainMenuPlayers;
    std::vector<engine::Ref<engine::SceneObject>> MusicToggle;  // [0] shown while off, [1] while on
    std::vector<engine::Ref<engine::SceneObject>> SoundToggle;
    // Empty addresses are taken from the "Store links" settings.
    std::string MoreGamesURL;
    std::string RateUsURL;
    std::string PrivacyPolicyURL;
    engine::AudioClip Click;
    std::vector<engine::Ref<engine::Text>> TotalCashTexts;

    // ---- button handlers ----
    void MainMenuBtnAction(const std::string& name);
    void ExitBtnAction(const std::string& name);
    void GunSelectionBtnAction(const std::string& name);
    void PlayerSelectionBtnAction(const std::string& name);
    void ChapterSelectionBtnAction(const std::string& name);
    void StorePaneltnAction(const std::string& name);
    void BackBtnAction();
    void Open_Store_New_Panel();
    void Close_Store_New_Panel();
    void SoundToggleFunction();
    void MusicToggleFunction();

    // ---- used by the other panels and the scene ----
    void ClickEffect();
    void UpdateCashTexts();
    void CheckToggleSound();
    void CheckToggleMusic();
    void AddCurrency();
    void CalledLoading();
    void ExitScreen();
    void TestScreen();
    void MenuInterstitial();
    // Home again after the daily reward, unless the reward lay over another panel.
    void ShowHomeUnlessPanelShown();

    // ---- read by tests ----
    engine::Clock::TimePoint currentDate{};
    engine::Clock::TimePoint oldDate{};

protected:
    void OnActivate() override;

private:
    void CollectAudioSources();
    bool DailyRewardDue();
    void HomeShown();
    void HomeHidden();
    void OpenPanel(const engine::Ref<engine::SceneObject>& panel);
    bool AnyPanelShown() const;
    void OpenPage(const std::string& url, std::string_view what);
    void RemoteGatedInterstitial(std::string_view remoteSwitch);
    void AskForInterstitial();
    void LogEvent(std::string_view name, std::string_view value);
    void TakeMissingAddresses();
    engine::Routine LoadingRoutine();
    engine::AudioSource* Source(std::size_t index) const;
    PlayerProfile profile() const;

    std::vector<engine::Ref<engine::AudioSource>> thisSources;
};

}  // namespace game
