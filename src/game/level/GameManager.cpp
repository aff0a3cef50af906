// The level controller, in sections:
//   set-up                       level, character, environment, music, objective
//   route and kills              quotas, the route's points, the kill slow-motion
//   results                      hands completion and failure to LevelResults
//   panels                       pause, restart, home, next, rate; offer panels; messages
//   supplies                     hands use and refresh to LevelSupplies
//   rewarded videos and revive   the rewarded grant, the revive offer's answers
//   helpers                      audio sources, showing scene objects, analytics
#include "game/level/GameManager.h"

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/level/LevelKitHooks.h"
#include "game/level/ObjectivePanelController.h"
#include "game/menu/MainMenuController.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/AmmoDisplay.h"
#include "kit/hud/HealthBar.h"
#include "kit/weapons/Gun.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/remote/RemoteConfig.h"

namespace game {

namespace {

constexpr const char* kMainMenuScene = "MainMenu";
constexpr const char* kHomeInterstitialSwitch = "Home_inter_ad_active_fps_shooting_qx";
constexpr const char* kTimechange = "timechange";
constexpr float kSlowMotionScale = 0.3f;
constexpr float kSlowMotionHoldSeconds = 1.0f;
constexpr float kSlowMotionRampStart = 0.2f;

template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

engine::SceneObject* ChildAt(const engine::Ref<engine::SceneObject>& parent, int index) {
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->childCount()) return nullptr;
    return &parent->child(static_cast<std::size_t>(index));
}

}  // namespace

// ---------------------------------------------------------------- set-up

void GameManager::OnActivate() {
    instance = this;
    time().SetScale(1);
    levelNo(engine()) = profile().LevelNo();
    thisSources.clear();
    for (engine::AudioSource* source : object().GetAll<engine::AudioSource>()) thisSources.emplace_back(source);
    if (thisSources.size() < 2) log().Warning(object().path() + ": GameManager wants two audio sources (music, effects)");
    SetAim(false);
    // The first level ever played starts with a few supplies.
    if (!profile().HasGrenades()) supplies_.TopUpToStartingCounts();
    LevelKitHooks::Install(engine());
    SelectPlayer();
    SelectEnvironment();
    StartLevelMusic();
}

void GameManager::SelectPlayer() {
    const int index = profile().SelectedPlayer();
    engine::SceneObject* player = At(Players, index);
    if (!player) {
        log().Error("GameManager: no character " + std::to_string(index) + " in Players; nobody plays this level");
        return;
    }
    player->Activate(true);
    kit::CharacterMotor* motor = player->Get<kit::CharacterMotor>();
    if (!motor) log().Error("GameManager: character \"" + player->name() + "\" has no CharacterMotor");
    if (PlayerCamera) PlayerCamera->target = motor;
    if (PlayerGunAmmo) PlayerGunAmmo->motor = motor;
    if (PlayerHealthBar) PlayerHealthBar->target = player;
    currentPlayer = player;
    StartRoutine(TakeSelectedWeapon(player));
}

// The character draws its gun a moment after the level opens, as it walks in.
engine::Routine GameManager::TakeSelectedWeapon(engine::Ref<engine::SceneObject> player) {
    co_await engine::WaitSeconds(kWeaponDelay);
    if (!player) co_return;
    auto* input = player->Get<kit::CharacterInput>();
    if (!input) {
        log().Error("GameManager: character \"" + player->name() + "\" has no CharacterInput to take its gun");
        co_return;
    }
    input->SelectWeapon(profile().SelectedGun() + 1);
}

void GameManager::SelectEnvironment() {
    if (profile().Chapter() != 0) return;
    engine::SceneObject* first = At(LevelEnvironments, 0);
    engine::SceneObject* second = At(LevelEnvironments, 1);
    if (!first || !second) LogMissing("LevelEnvironments (two environments)");
    const bool late = levelNo(engine()) > 2;
    if (late) Show(RainEffect, "RainEffect", false);
    if (first) first->Activate(!late);
    if (second) second->Activate(late);
}

void GameManager::StartLevelMusic() {
    engine::AudioSource* music = Source(0);
    if (!music) return;
    if (profile().MusicOn()) {
        music->Play();
    } else {
        music->Stop();
    }
}

void GameManager::OnBegin() {
    UpdateAdons();
    SelectRandomLevel();
    ChechShootToggle();
    profile().SetRevieve(0);  // the revive offer is available again
    if (profile().Chapter() == 1 && levelNo(engine()) == 8 && AlertEffectImage) AlertEffectImage->object().Activate(true);
    ShowObjective();
    engine().System<services::Services>().analytics().RecordLevelUp(levelNo(engine()));
    engine().System<engine::Journal>().Record(
        "level start", {{"chapter", std::int64_t{profile().Chapter()}}, {"level", std::int64_t{levelNo(engine())}}});
}

// Switches on the chosen level alone and puts the character at its start.
void GameManager::SelectRandomLevel() {
    if (!ChildAt(Levels, levelNo(engine()))) {
        log().Error("GameManager: no level " + std::to_string(levelNo(engine())) +
                    " under Levels; the levels are left as they are");
    } else {
        for (std::size_t i = 0; i < Levels->childCount(); ++i)
            Levels->child(i).Activate(i == static_cast<std::size_t>(levelNo(engine())));
    }
    engine::SceneObject* start = StartPoint();
    if (!start) {
        log().Error("GameManager: no start point " + std::to_string(levelNo(engine())) + " under PlayerPosition");
        return;
    }
    if (currentPlayer)
        currentPlayer->transform().SetPositionAndRotation(start->transform().position(), start->transform().rotation());
}

void GameManager::ShowObjective() {
    ObjectivePanelController* panel = ObjectivePanelController::instance.get();
    if (!panel) {
        // Without the panel nothing would ever hand the player the aim.
        log().Error("GameManager: no objective panel in the scene; the level starts at once");
        SetAim(true);
        return;
    }
    std::string message;
    if (levelNo(engine()) >= 0 && static_cast<std::size_t>(levelNo(engine())) < ObjTexts.size()) {
        message = ObjTexts[static_cast<std::size_t>(levelNo(engine()))];
    } else {
        log().Error("GameManager: no objective text for level " + std::to_string(levelNo(engine())));
    }
    panel->ShowObjectivePanel(message);
}

void GameManager::OnFrame() {
    engine::SceneObject* start = StartPoint();
    if (PlayerCamera && start) PlayerCamera->transform().SetRotation(start->transform().rotation());
    gameplayTime += time().delta();
    // A quota that a checkpoint set below the kills already counted is met at once.
    if (QuotaReached()) QuotaMet();
}

engine::SceneObject* GameManager::StartPoint() const { return ChildAt(PlayerPosition, levelNo(engine())); }

// ---------------------------------------------------------------- route and kills

engine::SceneObject* GameManager::Route() const { return At(LevelWayoints, levelNo(engine())); }

std::optional<int> GameManager::RoutePointCount() const {
    engine::SceneObject* route = Route();
    if (!route) return std::nullopt;
    return static_cast<int>(route->childCount());
}

// Met when the kills reach the quota; kills past it (enemies outside the checkpoint's
// group) must not leave the route stuck, so reaching or passing both count.
bool GameManager::QuotaReached() const { return TotalEnemies > 0 && enemyCount >= TotalEnemies; }

void GameManager::CountDeadEnemies() {
    enemyCount += 1;
    engine().System<engine::Journal>().Record("kill",
                                              {{"count", std::int64_t{enemyCount}}, {"quota", std::int64_t{TotalEnemies}}});
    if (QuotaReached()) QuotaMet();
}

void GameManager::QuotaMet() {
    enemyCount = 0;
    const std::optional<int> points = RoutePointCount();
    if (!points) {
        log().Error("GameManager: no route in LevelWayoints for level " + std::to_string(levelNo(engine())));
        return;
    }
    if (*points == waypointsPointer + 2) {
        LevelComplete();
        return;
    }
    UpdateWaypoints();
    PlayEffect(SectorClear);
}

void GameManager::UpdateWaypoints() {
    const std::optional<int> points = RoutePointCount();
    if (!points) {
        log().Error("GameManager: no route in LevelWayoints for level " + std::to_string(levelNo(engine())));
        return;
    }
    waypointsPointer += 1;
    if (waypointsPointer == *points) {
        LevelComplete();
        return;
    }
    if (waypointsPointer > *points) {
        log().Warning("GameManager: the route of level " + std::to_string(levelNo(engine())) + " has already ended");
        return;
    }
    Route()->child(static_cast<std::size_t>(waypointsPointer)).Activate(true);
}

bool GameManager::checkLastPoint() const {
    const std::optional<int> points = RoutePointCount();
    return points && *points == waypointsPointer + 1;
}

void GameManager::PlayInPositionClip() {
    if (!checkLastPoint()) PlayEffect(inPositionClip);
}

void GameManager::EnemyKillEffect() { StartRoutine(KillSlowMotion()); }

// Drops to slow motion for a real second, then eases back to full speed. A freeze
// (pause, objective) that comes meanwhile wins: the ramp leaves the scale at 0.
engine::Routine GameManager::KillSlowMotion() {
    if (time().scale() == 0) co_return;
    time().SetScale(kSlowMotionScale);
    co_await engine::WaitRealSeconds(kSlowMotionHoldSeconds);
    for (float s = kSlowMotionRampStart; s < 1.0f; s += 2 * time().delta()) {
        if (time().scale() == 0) co_return;
        time().SetScale(s);
        co_await engine::NextFrame();
    }
    if (time().scale() == 0) co_return;
    time().SetScale(1.0f);
}

// ---------------------------------------------------------------- results

void GameManager::LevelComplete() {
    if (!results_.Begin("LevelComplete")) return;
    SetAim(false);
    StartRoutine(results_.CompleteSequence());
}

void GameManager::LevelFail() {
    if (!results_.Begin("LevelFail")) return;
    SetAim(false);
    StartRoutine(results_.FailSequence());
}

// ---------------------------------------------------------------- panels

void GameManager::BtnAction(const std::string& name) {
    ClickEffect();
    if (name == "restart") {
        time().SetScale(1);
        CancelCalls(kTimechange);
        scenes().Reload();
    } else if (name == "pause") {
        SetAim(false);
        CancelCalls(kTimechange);
        // The freeze waits so that the panel's entrance can play.
        CallAfter(
            kPauseFreezeDelay, [this] { timechange(); }, kTimechange);
        Show(PausePanel, "PausePanel", true);
        results_.AskForInterstitial();
    } else if (name == "resume") {
        time().SetScale(1);
        CancelCalls(kTimechange);  // a freeze still pending would stop the resumed game
        SetAim(true);
        Show(PausePanel, "PausePanel", false);
    } else if (name == "home") {
        time().SetScale(1);
        CancelCalls(kTimechange);
        scenes().Load(kMainMenuScene);
        if (engine().System<services::Services>().remoteConfig().GetValue(kHomeInterstitialSwitch).AsBool()) {
            log().Debug("Remote Ads");
            if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstialAds();
        }
    } else if (name == "next") {
        time().SetScale(1);
        CancelCalls(kTimechange);
        levelNo(engine()) += 1;
        profile().SetLevelNo(levelNo(engine()));
        if (Levels && static_cast<std::size_t>(levelNo(engine())) == Levels->childCount()) levelNo(engine()) = 0;
        MainMenuController::fromGameplay(engine()) = true;
        scenes().Load(kMainMenuScene);
    } else if (name == "rateus") {
        profile().SetRated(1);
        Show(RateUsPanel, "RateUsPanel", false);
    } else if (name == "later") {
        Show(RateUsPanel, "RateUsPanel", false);
    }
}

void GameManager::timechange() { time().SetScale(0); }

void GameManager::AddonPanelBtnActions(const std::string& name) {
    ClickEffect();
    supplies_.OfferPanelAction(name);
}

void GameManager::ClickEffect() {
    engine::AudioSource* effects = Source(1);
    if (Click && effects && profile().SoundOn()) effects->PlayOnce(Click);
}

void GameManager::ShootToggle(bool toggle) { profile().SetAutoShoot(toggle ? 1 : 0); }

void GameManager::ChechShootToggle() {
    if (AutoShootToggle) AutoShootToggle->SetIsOnWithoutNotify(profile().AutoShoot() == 1);
}

void GameManager::MessageShowWait(const std::string& msg) { StartRoutine(MessageRoutine(msg)); }

engine::Routine GameManager::MessageRoutine(std::string msg) {
    if (!MessageText) {
        log().Warning("GameManager: no MessageText for \"" + msg + "\"");
        co_return;
    }
    // Switching the line off and on restarts its entrance animation.
    engine::SceneObject& line = MessageText->object();
    line.Activate(false);
    line.Activate(true);
    MessageText->text = msg;
    co_await engine::WaitSeconds(kMessageSeconds);
    if (MessageText) MessageText->text.clear();
}

// ---------------------------------------------------------------- supplies

void GameManager::UpdateAdons() { supplies_.Refresh(); }
void GameManager::Grenade() { supplies_.UseGrenade(); }
void GameManager::ReFillHealth() { supplies_.UseHealthKit(); }
void GameManager::ReFillAmmo() { supplies_.UseAmmoRefill(); }

kit::CharacterHealth* GameManager::playerHealth() const {
    return currentPlayer ? currentPlayer->Get<kit::CharacterHealth>() : nullptr;
}

kit::Gun* GameManager::playerGun() const {
    if (!currentPlayer) return nullptr;
    auto* motor = currentPlayer->Get<kit::CharacterMotor>();
    return motor ? motor->rightHandGun() : nullptr;
}

// ---------------------------------------------------------------- rewarded videos and revive

void GameManager::ShowRewarded(const std::string& temp) {
    if (!engine().System<engine::Platform>().online()) return;
    option = temp;
    rewardPending_ = true;
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowRewardedAds();
}

void GameManager::onRewardedVideoCompleted(const std::string& name) {
    // The grant belongs to the video the player asked for, whatever the notification
    // is called, and only once: a repeated notification for the same view gives nothing.
    if (!rewardPending_) {
        log().Debug("GameManager: reward notification \"" + name + "\" without a requested video; nothing granted");
        return;
    }
    rewardPending_ = false;
    supplies_.GrantReward(option);
}

void GameManager::Refil() { supplies_.Revive(); }

void GameManager::Nothanks() {
    Show(RewardInterstitial, "RewardInterstitial", false);
    if (currentPlayer) {
        if (auto* motor = currentPlayer->Get<kit::CharacterMotor>()) motor->Die();
    }
    LevelFail();
}

// ---------------------------------------------------------------- helpers

engine::AudioSource* GameManager::Source(std::size_t index) const {
    return index < thisSources.size() ? thisSources[index].get() : nullptr;
}

void GameManager::PlayEffect(const engine::AudioClip& clip) {
    engine::AudioSource* effects = Source(1);
    if (clip && effects && profile().SoundOn()) effects->PlayOnce(clip);
}

// Panels and buttons the scene may have left out are skipped with a line saying which.
void GameManager::Show(const engine::Ref<engine::SceneObject>& object, const char* field, bool active) {
    if (object) {
        object->Activate(active);
    } else {
        LogMissing(field);
    }
}

void GameManager::LogMissing(const std::string& what) const { log().Error("GameManager: " + what + " is not set in the scene"); }

void GameManager::LogAnalytics(const char* event, const char* parameter, std::int64_t value) {
    engine().System<services::Services>().analytics().Record(event, parameter, value);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::GameManager, "GameManager") {
    SC_FIELD(PausePanel);
    SC_FIELD(MissionCompPanel);
    SC_FIELD(MissionFailPanel);
    SC_FIELD(RateUsPanel);
    SC_FIELD(MissionCompleteStartTag);
    SC_FIELD(MissionFailStartTag);
    SC_FIELD(rewardedBtn2X);
    SC_FIELD(AmmoAddonPanel);
    SC_FIELD(GrenadeAddonPanel);
    SC_FIELD(HealthAddonPanel);
    SC_FIELD(LevelTimeForStar3);
    SC_FIELD(PlayerCamera);
    SC_FIELD(PlayerGunAmmo);
    SC_FIELD(PlayerHealthBar);
    SC_FIELD(Players);
    SC_FIELD(PlayerPosition);
    SC_FIELD(Levels);
    SC_FIELD(AutoShootToggle);
    SC_FIELD(LevelEnvironments);
    SC_FIELD(RainEffect);
    SC_FIELD(AlertEffectImage);
    SC_FIELD(LevelWayoints);
    SC_FIELD(Stars);
    SC_FIELD(ObjectiveToggles);
    SC_FIELD(RewardTexts);
    SC_FIELD(TotalReward);
    SC_FIELD(MissionCompleteClip);
    SC_FIELD(Click);
    SC_FIELD(MissionCompFailBGClip);
    SC_FIELD(SectorClear);
    SC_FIELD(inPositionClip);
    SC_FIELD(GrenadeRewarded);
    SC_FIELD(HealthRewarded);
    SC_FIELD(AmmoRefillRewarded);
    SC_FIELD(HealthKitBtn);
    SC_FIELD(AmmoRefillBtn);
    SC_FIELD(GrenadeBtn);
    SC_FIELD(GrenadeCountText);
    SC_FIELD(HealthKitCountText);
    SC_FIELD(AmmoRefillText);
    SC_FIELD(MessageText);
    SC_FIELD(ObjTexts);
    SC_FIELD(GunWarningTextObj);
    SC_FIELD(RewardInterstitial);
    SC_FIELD(currentPlayer);
    SC_FIELD(TotalEnemies);

    SC_METHOD(CountDeadEnemies);
    SC_METHOD(EnemyKillEffect);
    SC_METHOD(UpdateWaypoints);
    SC_METHOD(PlayInPositionClip);
    SC_METHOD(LevelComplete);
    SC_METHOD(LevelFail);
    SC_METHOD(BtnAction);
    SC_METHOD(AddonPanelBtnActions);
    SC_METHOD(ReFillHealth);
    SC_METHOD(ReFillAmmo);
    SC_METHOD(Grenade);
    SC_METHOD(Refil);
    SC_METHOD(Nothanks);
    SC_METHOD(ShowRewarded);
    SC_METHOD(onRewardedVideoCompleted);
    SC_METHOD(ShootToggle);
    SC_METHOD(ChechShootToggle);
    SC_METHOD(UpdateAdons);
    SC_METHOD(MessageShowWait);
    SC_METHOD(timechange);
    SC_METHOD(ClickEffect);
}
