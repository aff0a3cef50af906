#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "game/level/LevelResults.h"
#include "game/level/LevelSupplies.h"
#include "game/profile/CrossScene.h"
#include "game/profile/PlayerProfile.h"

namespace engine {
class AudioSource;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace kit {
class AmmoDisplay;
class CharacterHealth;
class CharacterMotor;
class Gun;
class HealthBar;
class ThirdPersonCamera;
}  // namespace kit

namespace game {

// Runs one level of the chapter that its gameplay scene holds: sets the level and the
// selected character up, counts kills against the checkpoints' quotas, walks the route,
// plays the kill slow-motion and serves the pause and results buttons. The results
// (LevelResults) and the supplies with their offers and rewarded grants (LevelSupplies)
// are its parts; this class is what the scene sees: its fields and bound handlers. The
// scene's other behaviours reach it through `instance`.
class GameManager : public engine::Behaviour {
public:
    static constexpr float kWeaponDelay = 0.75f;
    static constexpr float kPauseFreezeDelay = 1.6f;
    static constexpr float kMessageSeconds = 5.0f;

    static constexpr engine::PerEngineRef<GameManager> instance{};
    // Carried across scene changes, one set per engine (CrossScene).
    static std::int32_t& levelNo(engine::Engine& engine) { return CrossScene::Of(engine).levelNo; }
    static bool& isAim(engine::Engine& engine) { return CrossScene::Of(engine).isAim; }

    // ---- scene fields ----
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> MissionCompPanel;
    engine::Ref<engine::SceneObject> MissionFailPanel;
    engine::Ref<engine::SceneObject> RateUsPanel;
    engine::Ref<engine::SceneObject> MissionCompleteStartTag;
    engine::Ref<engine::SceneObject> MissionFailStartTag;
    engine::Ref<engine::SceneObject> rewardedBtn2X;
    engine::Ref<engine::SceneObject> AmmoAddonPanel;
    engine::Ref<engine::SceneObject> GrenadeAddonPanel;
    engine::Ref<engine::SceneObject> HealthAddonPanel;
    std::vector<std::int32_t> LevelTimeForStar3;
    engine::Ref<kit::ThirdPersonCamera> PlayerCamera;
    engine::Ref<kit::AmmoDisplay> PlayerGunAmmo;
    engine::Ref<kit::HealthBar> PlayerHealthBar;
    std::vector<engine::Ref<engine::SceneObject>> Players;
    engine::Ref<engine::SceneObject> PlayerPosition;  // one child per level: its start point
    engine::Ref<engine::SceneObject> Levels;          // one child per level: its objects
    engine::Ref<engine::Toggle> AutoShootToggle;
    std::vector<engine::Ref<engine::SceneObject>> LevelEnvironments;
    engine::Ref<engine::SceneObject> RainEffect;
    engine::Ref<engine::Image> AlertEffectImage;
    std::vector<engine::Ref<engine::SceneObject>> LevelWayoints;  // one per level: its route points
    std::vector<engine::Ref<engine::SceneObject>> Stars;
    std::vector<engine::Ref<engine::Toggle>> ObjectiveToggles;
    std::vector<engine::Ref<engine::Text>> RewardTexts;
    engine::Ref<engine::Text> TotalReward;
    engine::AudioClip MissionCompleteClip;
    engine::AudioClip Click;
    engine::AudioClip MissionCompFailBGClip;
    engine::AudioClip SectorClear;
    engine::AudioClip inPositionClip;
    engine::Ref<engine::SceneObject> GrenadeRewarded;
    engine::Ref<engine::SceneObject> HealthRewarded;
    engine::Ref<engine::SceneObject> AmmoRefillRewarded;
    engine::Ref<engine::SceneObject> HealthKitBtn;
    engine::Ref<engine::SceneObject> AmmoRefillBtn;
    engine::Ref<engine::SceneObject> GrenadeBtn;
    engine::Ref<engine::Text> GrenadeCountText;
    engine::Ref<engine::Text> HealthKitCountText;
    engine::Ref<engine::Text> AmmoRefillText;
    engine::Ref<engine::Text> MessageText;
    std::vector<std::string> ObjTexts;
    engine::Ref<engine::SceneObject> GunWarningTextObj;
    engine::Ref<engine::SceneObject> RewardInterstitial;
    engine::Ref<engine::SceneObject> currentPlayer;
    // The current kill quota, written by checkpoints; 0 while none is set.
    std::int32_t TotalEnemies = 0;

    // ---- route and kills ----
    void CountDeadEnemies();
    void EnemyKillEffect();
    void UpdateWaypoints();
    void PlayInPositionClip();
    bool checkLastPoint() const;

    // ---- results ----
    void LevelComplete();
    void LevelFail();

    // ---- panels, supplies and rewards ----
    void BtnAction(const std::string& name);
    void AddonPanelBtnActions(const std::string& name);
    void ReFillHealth();
    void ReFillAmmo();
    void Grenade();
    void Refil();
    void Nothanks();
    void ShowRewarded(const std::string& temp);
    void onRewardedVideoCompleted(const std::string& name);
    void ShootToggle(bool toggle);
    void ChechShootToggle();
    void UpdateAdons();
    void MessageShowWait(const std::string& msg);
    void timechange();
    void ClickEffect();

    // ---- read by tests and tools ----
    std::int32_t enemyCountSoFar() const { return enemyCount; }
    float playTime() const { return gameplayTime; }
    std::int32_t routePointer() const { return waypointsPointer; }
    const std::string& rewardOption() const { return option; }
    bool rewardPending() const { return rewardPending_; }
    bool resultsStarted() const { return results_.started(); }
    kit::CharacterHealth* playerHealth() const;
    kit::Gun* playerGun() const;

protected:
    void OnActivate() override;
    void OnBegin() override;
    void OnFrame() override;

private:
    friend class LevelResults;
    friend class LevelSupplies;

    // Set-up.
    void SelectPlayer();
    void SelectEnvironment();
    void StartLevelMusic();
    void SelectRandomLevel();
    void ShowObjective();
    engine::Routine TakeSelectedWeapon(engine::Ref<engine::SceneObject> player);

    // Route.
    engine::SceneObject* Route() const;
    std::optional<int> RoutePointCount() const;
    bool QuotaReached() const;
    void QuotaMet();
    engine::SceneObject* StartPoint() const;

    // Effects and helpers.
    engine::Routine KillSlowMotion();
    engine::Routine MessageRoutine(std::string msg);
    engine::AudioSource* Source(std::size_t index) const;
    void PlayEffect(const engine::AudioClip& clip);
    PlayerProfile profile() const { return PlayerProfile(settings()); }
    void SetAim(bool aim) { isAim(engine()) = aim; }
    void Show(const engine::Ref<engine::SceneObject>& object, const char* field, bool active);
    void LogMissing(const std::string& what) const;
    void LogAnalytics(const char* event, const char* parameter, std::int64_t value);

    std::int32_t enemyCount = 0;
    float gameplayTime = 0;
    std::vector<engine::Ref<engine::AudioSource>> thisSources;
    std::int32_t waypointsPointer = 0;
    std::string option;
    // One grant per requested video: a second notification for the same view is ignored.
    bool rewardPending_ = false;
    LevelResults results_{*this};
    LevelSupplies supplies_{*this};
};

}  // namespace game
