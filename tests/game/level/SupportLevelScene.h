#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioEvent.h"
#include "engine/core/Engine.h"
#include "game/profile/PlayerProfile.h"

namespace engine {
class AudioSource;
class Text;
class Toggle;
class Image;
class RecordingAudioBackend;
}  // namespace engine

namespace kit {
class AmmoDisplay;
class CharacterHealth;
class CharacterInput;
class CharacterMotor;
class Gun;
class HealthBar;
class ThirdPersonCamera;
class Weapon;
}  // namespace kit

namespace services {
struct AnalyticsEvent;
}

namespace game {
class CheckpointActionsController;
class GameManager;
class ObjectivePanelController;
}  // namespace game

namespace level_test {

// What the profile holds when the level opens, and the shape of the two levels.
struct LevelSetup {
    int chapter = 0;
    int levelNo = 0;
    int selectedPlayer = 0;
    int selectedGun = 0;
    std::vector<int> routePoints{4, 3};  // points per level's route; the first is active
    std::vector<int> timeForStar3{60, 60};
    int characters = 2;
};

// A selectable character: motor, health, input with three guns, tagged "Player".
struct Character {
    engine::SceneObject* object = nullptr;
    kit::CharacterMotor* motor = nullptr;
    kit::CharacterHealth* health = nullptr;
    kit::CharacterInput* input = nullptr;
    std::vector<kit::Weapon*> weapons;
};

// A gameplay scene with two levels built in code, registered as "GameplayChapter01" so
// that "restart" reloads it, beside an empty "MainMenu". Frames are 1/60 s.
class LevelScene {
public:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr const char* kScene = "GameplayChapter01";

    // `store`: the profile's store, in memory when not given.
    explicit LevelScene(std::unique_ptr<engine::SettingsStore> store = nullptr);
    ~LevelScene();

    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};
    LevelSetup setup;

    // Writes the set-up into the profile and loads the scene: after this every object is
    // enabled and the controller's first frame is the next Step.
    void Load();
    void Step(int frames = 1);
    void StepSeconds(float realSeconds);
    // Steps until scaled game time reaches `seconds` (since the engine started).
    void StepUntilGameTime(float seconds);
    // Runs the first frame and the objective, then presses OK.
    void StartPlaying();

    // A checkpoint (trigger box) under route point `point` of `level`.
    game::CheckpointActionsController& AddCheckpoint(int level, int point, int quota, bool updateWaypoint = false);
    // An inactive group of enemies under the level's root.
    engine::SceneObject& AddEnemyGroup(int level, const std::string& name);
    // Walks the playing character to a place (one frame, so that physics sees it).
    void MovePlayerTo(glm::vec3 position);

    Character& player() { return characters.at(static_cast<std::size_t>(setup.selectedPlayer)); }
    kit::Gun* playerGun() const;
    engine::SceneObject& RoutePoint(int level, int point) const;

    engine::RecordingAudioBackend& audio();
    std::size_t OneShots(const std::string& clip);
    std::size_t Plays(const std::string& clip);
    const std::vector<services::AnalyticsEvent>& analytics();
    const services::AnalyticsEvent* FindEvent(const std::string& name);

    // ---- the scene's objects, rebuilt on every load ----
    game::GameManager* manager = nullptr;
    engine::SceneObject* managerObject = nullptr;
    std::vector<Character> characters;
    engine::SceneObject* levels = nullptr;
    engine::SceneObject* playerPosition = nullptr;
    std::vector<engine::SceneObject*> routes;
    std::vector<engine::SceneObject*> environments;
    engine::SceneObject* rain = nullptr;
    engine::Image* alert = nullptr;
    kit::ThirdPersonCamera* camera = nullptr;
    kit::AmmoDisplay* ammoDisplay = nullptr;
    kit::HealthBar* healthBar = nullptr;

    engine::SceneObject* pausePanel = nullptr;
    engine::SceneObject* completePanel = nullptr;
    engine::SceneObject* failPanel = nullptr;
    engine::SceneObject* rateUsPanel = nullptr;
    engine::SceneObject* completeTag = nullptr;
    engine::SceneObject* failTag = nullptr;
    engine::SceneObject* rewarded2x = nullptr;
    engine::SceneObject* ammoPanel = nullptr;
    engine::SceneObject* grenadePanel = nullptr;
    engine::SceneObject* healthPanel = nullptr;
    engine::SceneObject* gunWarning = nullptr;
    engine::SceneObject* reviveOffer = nullptr;
    std::vector<engine::SceneObject*> stars;
    std::vector<engine::Toggle*> ticks;
    std::vector<engine::Text*> rewardTexts;
    engine::Text* totalReward = nullptr;
    engine::Toggle* autoShoot = nullptr;

    // Supplies, in the order grenades, ammunition refills, health kits.
    engine::SceneObject* useButtons[3] = {};
    engine::SceneObject* videoButtons[3] = {};
    engine::Text* countTexts[3] = {};
    engine::Text* message = nullptr;

    game::ObjectivePanelController* objective = nullptr;
    engine::SceneObject* objectivePanel = nullptr;
    engine::SceneObject* okButton = nullptr;
    engine::Text* objectiveText = nullptr;

private:
    void Build();
    void BuildController();
    void BuildCharacters();
    void BuildLevels();
    void BuildUi();
    void BuildObjectivePanel();
    Character MakeCharacter(int index);
    engine::SceneObject& Ui(const std::string& name, bool active);
    engine::Text& Label(const std::string& name, bool animated = false);
};

}  // namespace level_test
