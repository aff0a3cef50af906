#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/util/Clock.h"
#include "game/profile/PlayerProfile.h"

namespace engine {
class Button;
class Image;
class Text;
class RecordingAudioBackend;
}  // namespace engine

namespace services {
struct AnalyticsEvent;
}

namespace game {
class ChapterSelectionController;
class DailyRewardController;
class EpisodeSelectionController;
class GunSelectionController;
class LoadingLevelController;
class MainMenuController;
class PlayerSelectionController;
}  // namespace game

namespace menu_test {

// A profile store that fails every write of the keys it is told to refuse, as a full
// disk would; a batch touching one of them stores nothing.
class RefusingStore final : public engine::SettingsStore {
public:
    void Refuse(std::string key);

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override { return values_.GetInt(key, fallback); }
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return values_.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    void Commit(const Batch& batch) override;

private:
    void Check(std::string_view key) const;

    engine::MemorySettingsStore values_;
    std::vector<std::string> refused_;
};

// One shop panel as the scene builds it: guns or characters.
struct LoadoutParts {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* previewRoot = nullptr;
    std::vector<engine::SceneObject*> models;
    std::vector<engine::Button*> buttons;
    std::vector<engine::SceneObject*> highlighters;
    std::vector<engine::Image*> bars;  // range, damage, fire rate, scope
    engine::Text* nameText = nullptr;
    engine::Text* priceText = nullptr;
    engine::SceneObject* priceFrame = nullptr;
    engine::SceneObject* lock = nullptr;
    engine::SceneObject* buy = nullptr;
    engine::SceneObject* reward = nullptr;  // guns only
    engine::SceneObject* select = nullptr;
    engine::SceneObject* areYouSure = nullptr;
    engine::SceneObject* notEnough = nullptr;
    engine::SceneObject* unlocked = nullptr;
};

// One chapter's episode list.
struct EpisodeParts {
    engine::SceneObject* group = nullptr;
    std::vector<engine::Button*> buttons;
    std::vector<engine::SceneObject*> locks;
    std::vector<engine::SceneObject*> markers;  // first chapter only
    std::vector<engine::SceneObject*> starRows;
};

// A menu scene built in code, registered as "MainMenu", with stand-ins for the two
// gameplay scenes. The wall clock stands still at 2024-03-01 10:00 UTC, one hour ahead
// in local time, until a test moves it. Frames are 1/60 s.
class MenuScene {
public:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kGunPrices[4] = {0, 500, 1000, 2000};
    static constexpr int kPlayerPrices[3] = {0, 800, 1500};
    static constexpr int kDayRewards[7] = {100, 200, 300, 400, 500, 750, 1000};

    explicit MenuScene(std::unique_ptr<engine::SettingsStore> store = nullptr);
    ~MenuScene();

    engine::ManualClock* clock = nullptr;
    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};

    // Loads the menu: after this every panel's entry has run.
    void Load();
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Stores a claim made `ago` before the clock's now.
    void ClaimedAgo(std::chrono::system_clock::duration ago);
    // Steps, with a little real sleep, until the background load reports ready or done.
    void StepUntilLoaded();

    engine::RecordingAudioBackend& audio();
    std::size_t Clicks();
    const std::vector<services::AnalyticsEvent>& analytics();
    const services::AnalyticsEvent* FindEvent(const std::string& name);

    // ---- the scene's objects, rebuilt on every load ----
    game::MainMenuController* menu = nullptr;
    engine::SceneObject* home = nullptr;
    engine::SceneObject* gunsPanel = nullptr;
    engine::SceneObject* chapterPanel = nullptr;
    engine::SceneObject* episodePanel = nullptr;
    engine::SceneObject* playerPanel = nullptr;
    engine::SceneObject* settingsPanel = nullptr;
    engine::SceneObject* store = nullptr;
    engine::SceneObject* exitPanel = nullptr;
    engine::SceneObject* subPanels[4] = {};  // cash, ammo, health, grenades
    engine::SceneObject* dailyPanel = nullptr;
    engine::SceneObject* loadingOverlay = nullptr;
    std::vector<engine::SceneObject*> homeModels;
    engine::SceneObject* soundIndicators[2] = {};
    engine::SceneObject* musicIndicators[2] = {};
    std::vector<engine::Text*> cashLabels;

    game::GunSelectionController* guns = nullptr;
    LoadoutParts gunParts;
    game::PlayerSelectionController* players = nullptr;
    LoadoutParts playerParts;

    game::ChapterSelectionController* chapters = nullptr;
    std::vector<engine::Image*> chapterBars;
    std::vector<engine::Text*> chapterLabels;
    std::vector<engine::Button*> chapterButtons;
    std::vector<engine::SceneObject*> chapterLocks;
    engine::SceneObject* upperBar = nullptr;
    engine::SceneObject* warning = nullptr;

    game::EpisodeSelectionController* episodes = nullptr;
    EpisodeParts episodeParts[2];

    game::DailyRewardController* daily = nullptr;
    std::vector<engine::Button*> dayButtons;
    std::vector<engine::SceneObject*> claimMarkers;
    std::vector<engine::SceneObject*> claimedMarkers;
    engine::SceneObject* congratulations = nullptr;

    game::LoadingLevelController* loading = nullptr;
    engine::SceneObject* loadingImage = nullptr;
    engine::SceneObject* continueButton = nullptr;
    engine::Image* progressBar = nullptr;

private:
    void Build();
    void BuildController();
    void BuildGuns();
    void BuildPlayers();
    void BuildLoadout(LoadoutParts& parts, const std::string& name, int count, bool withReward);
    void BuildChapters();
    void BuildEpisodes();
    void BuildDaily();
    void BuildLoading();
    engine::SceneObject& Ui(const std::string& name, bool active, engine::SceneObject* parent = nullptr);
    engine::Text& Label(const std::string& name, engine::SceneObject* parent = nullptr);
    engine::Button& ButtonAt(const std::string& name, engine::SceneObject* parent);
};

}  // namespace menu_test
