#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "game/level/LevelContext.h"
#include "game/level/LevelPanels.h"
#include "game/level/LevelResults.h"
#include "game/level/LevelRoute.h"
#include "game/level/LevelSupplies.h"
#include "game/profile/CrossScene.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace kit {
class AmmoDisplay;
class CharacterHealth;
class Gun;
class HealthBar;
class ThirdPersonCamera;
}  // namespace kit

namespace game {

// Runs one level of the chapter that its gameplay scene holds: sets the level and the
// selected character up, measures the play time and plays the kill slow-motion. It is the
// hub of the level: the scene binds its fields and handlers under its name, and the
// handlers hand the work to its parts, the route and kills (LevelRoute), the results
// (LevelResults), the panels (LevelPanels) and the supplies with their rewarded grants
// (LevelSupplies). The parts own their fields (registered under GameManager's names) and
// know the level only as a LevelContext. The scene's other behaviours reach it through
// `instance`.
class GameManager : public engine::Behaviour, private LevelContext {
public:
    static constexpr float kWeaponDelay = 0.75f;

    static constexpr engine::PerEngineRef<GameManager> instance{};
    // Carried across scene changes, one set per engine (CrossScene).
    static std::int32_t& levelNo(engine::Engine& engine) { return CrossScene::Of(engine).levelNo; }
    static bool& isAim(engine::Engine& engine) { return CrossScene::Of(engine).isAim; }

    // ---- scene fields ----
    engine::Ref<kit::ThirdPersonCamera> PlayerCamera;
    engine::Ref<kit::AmmoDisplay> PlayerGunAmmo;
    engine::Ref<kit::HealthBar> PlayerHealthBar;
    std::vector<engine::Ref<engine::SceneObject>> Players;
    engine::Ref<engine::SceneObject> PlayerPosition;  // one child per level: its start point
    engine::Ref<engine::SceneObject> Levels;          // one child per level: its objects
    std::vector<engine::Ref<engine::SceneObject>> LevelEnvironments;
    engine::Ref<engine::SceneObject> RainEffect;
    engine::Ref<engine::Image> AlertEffectImage;
    std::vector<engine::Ref<engine::SceneObject>> LevelWayoints;  // one per level: its route points
    std::vector<std::string> ObjTexts;
    engine::Ref<engine::SceneObject> RewardInterstitial;
    engine::Ref<engine::SceneObject> currentPlayer;
    // The current kill quota, written by checkpoints; 0 while none is set.
    std::int32_t TotalEnemies = 0;

    // ---- bound handlers and what other behaviours call, each handed to its part ----
    // Route and kills (LevelRoute).
    void CountDeadEnemies() { route_.CountKill(); }
    void EnemyKillEffect();
    void UpdateWaypoints() { route_.Advance(); }
    void PlayInPositionClip() { route_.PlayInPosition(); }
    bool checkLastPoint() const { return route_.AtLastPoint(); }

    // Results (LevelResults).
    void LevelComplete() override;
    void LevelFail();

    // Panels (LevelPanels).
    void BtnAction(const std::string& name);
    void ClickEffect() { panels_.PlayClick(); }
    void timechange();
    void ShootToggle(bool toggle) { panels_.StoreAutoShoot(toggle); }
    void ChechShootToggle() { panels_.ShowAutoShoot(); }
    void MessageShowWait(const std::string& msg) override { StartRoutine(panels_.MessageSequence(msg)); }

    // Supplies, rewarded videos and the revive offer (LevelSupplies).
    void AddonPanelBtnActions(const std::string& name);
    void UpdateAdons() { supplies_.Refresh(); }
    void Grenade() { supplies_.Use(supplies_.grenades); }
    void ReFillAmmo() { supplies_.Use(supplies_.ammoRefills); }
    void ReFillHealth() { supplies_.Use(supplies_.healthKits); }
    void ShowRewarded(const std::string& temp) { supplies_.RequestVideo(temp); }
    void onRewardedVideoCompleted(const std::string& name) { supplies_.VideoCompleted(name); }
    void Refil() { supplies_.Revive(); }
    void Nothanks();

    // ---- the parts, and what tests and tools read ----
    LevelRoute& route() { return route_; }
    const LevelRoute& route() const { return route_; }
    LevelResults& results() { return results_; }
    const LevelResults& results() const { return results_; }
    LevelPanels& panels() { return panels_; }
    const LevelPanels& panels() const { return panels_; }
    LevelSupplies& supplies() { return supplies_; }
    const LevelSupplies& supplies() const { return supplies_; }
    std::int32_t enemyCountSoFar() const { return route_.kills(); }
    std::int32_t routePointer() const { return route_.point(); }
    bool resultsStarted() const { return results_.started(); }
    engine::Engine& engine() const override { return Behaviour::engine(); }
    float playTime() const override { return gameplayTime; }
    kit::CharacterHealth* playerHealth() const override;
    kit::Gun* playerGun() const override;

protected:
    void OnActivate() override;
    void OnBegin() override;
    void OnFrame() override;

private:
    // Set-up.
    void SelectPlayer();
    void SelectEnvironment();
    void StartLevelMusic();
    void SelectRandomLevel();
    void ShowObjective();
    engine::Routine TakeSelectedWeapon(engine::Ref<engine::SceneObject> player);

    engine::SceneObject* StartPoint() const;
    engine::AudioSource* Source(std::size_t index) const;

    // What the parts ask of the level (LevelContext).
    engine::SceneObject* routePoints() const override;
    std::int32_t quota() const override { return TotalEnemies; }
    std::size_t levelCount() const override;
    void SetAim(bool aim) override { isAim(engine()) = aim; }
    void PlayMusic(const engine::AudioClip& clip) override;
    void PlayEffect(const engine::AudioClip& clip) override;
    void FreezeAfter(float seconds) override;
    void CancelFreeze() override;

    float gameplayTime = 0;
    std::vector<engine::Ref<engine::AudioSource>> thisSources;
    LevelRoute route_{*this};
    LevelResults results_{*this};
    LevelPanels panels_{*this};
    LevelSupplies supplies_{*this};
};

}  // namespace game
