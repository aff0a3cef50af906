// The level controller, in sections:
//   set-up              level, character, environment, music, objective; each frame
//   handlers            the kill slow-motion, results, buttons and the revive offer's
//                       decline; the one-line handlers that only hand over are in the header
//   the level's context what the parts ask of the level: audio, the character, the freeze
#include "game/level/GameManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "game/JournalKinds.h"
#include "game/level/KillSlowMotion.h"
#include "game/level/LevelKitHooks.h"
#include "game/level/ObjectivePanelController.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/AmmoDisplay.h"
#include "kit/hud/HealthBar.h"
#include "kit/weapons/Gun.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"

namespace game {

namespace {

// The name FreezeAfter gives its delayed call, and the one CancelFreeze cancels by; both must use
// the same one.
constexpr const char* kTimechange = "timechange";

// Null stands both for an index outside the list and for an entry left unset, so callers need to
// test only the pointer.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

// A missing parent counts as having no children, so a non-null result also proves that the parent
// is set. SelectRandomLevel relies on this.
engine::SceneObject* ChildAt(const engine::Ref<engine::SceneObject>& parent, int index) {
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->childCount()) return nullptr;
    return &parent->child(static_cast<std::size_t>(index));
}

}  // namespace

// ---------------------------------------------------------------- set-up

void GameManager::OnActivate() {
    // The kit hooks and the scene's other behaviours look the level up through this.
    instance = this;
    // timechange sets the scale to 0, and a level that began frozen would not advance its play
    // time.
    time().SetScale(1);
    // Comes before the selections below, since SelectEnvironment and later the start point, route
    // and objective text all go by this number.
    levelNo(engine()) = profile().LevelNo();
    // Emptied first so that a second activation doesn't append the same sources again. The order
    // found matters: Source(0) is the music and Source(1) the effects.
    thisSources.clear();
    for (engine::AudioSource* source : object().GetAll<engine::AudioSource>()) thisSources.emplace_back(source);
    if (thisSources.size() < 2) log().Warning(object().path() + ": GameManager wants two audio sources (music, effects)");
    // The aim stays off while the objective is up; ShowObjective turns it on itself only when
    // there is no panel.
    SetAim(false);
    // The first level ever played starts with a few supplies.
    if (!profile().HasGrenades()) supplies_.TopUpToStartingCounts();
    LevelKitHooks::Install(engine());
    SelectPlayer();
    SelectEnvironment();
    StartLevelMusic();
}

// Sets currentPlayer, which SelectRandomLevel later moves to the start point and which
// playerHealth and playerGun read. On a bad index it stays as it was and the rest of the set-up
// still runs.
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
    // With no motor the camera and the ammo display are given null, while the health bar still
    // follows the character's object.
    if (PlayerCamera) PlayerCamera->target = motor;
    if (PlayerGunAmmo) PlayerGunAmmo->motor = motor;
    if (PlayerHealthBar) PlayerHealthBar->target = player;
    currentPlayer = player;
    StartRoutine(TakeSelectedWeapon(player));
}

// The character draws its gun a moment after the level opens, as it walks in.
engine::Routine GameManager::TakeSelectedWeapon(engine::Ref<engine::SceneObject> player) {
    co_await engine::WaitSeconds(kWeaponDelay);
    // The reference is held by value across the wait, and the character may be gone by the end of
    // it, so it is tested again here.
    if (!player) co_return;
    auto* input = player->Get<kit::CharacterInput>();
    if (!input) {
        log().Error("GameManager: character \"" + player->name() + "\" has no CharacterInput to take its gun");
        co_return;
    }
    // The profile counts guns from 0 and the weapon slots asked for here start at 1: stored gun 0
    // selects weapon 1.
    input->SelectWeapon(profile().SelectedGun() + 1);
}

// Only chapter 0 switches environments; in any other chapter the scene's own state stands. A
// missing environment is logged, and the one that exists is still switched.
void GameManager::SelectEnvironment() {
    if (profile().Chapter() != 0) return;
    engine::SceneObject* first = At(LevelEnvironments, 0);
    engine::SceneObject* second = At(LevelEnvironments, 1);
    if (!first || !second) LogMissing("LevelEnvironments (two environments)");
    // Levels 0 to 2 get the first environment; from level 3 on it is the second, with the rain
    // switched off.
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
        // Stopped outright, in case the source is already playing.
        music->Stop();
    }
}

// SelectRandomLevel needs the character chosen in OnActivate. The objective comes after it, once
// the level's objects are on and the character stands at its start.
void GameManager::OnBegin() {
    UpdateAdons();
    SelectRandomLevel();
    ChechShootToggle();
    profile().SetRevieve(0);  // the revive offer is available again
    // levelNo is 0-based, so 8 is the ninth level of the chapter.
    if (profile().Chapter() == 1 && levelNo(engine()) == 8 && AlertEffectImage) AlertEffectImage->object().Activate(true);
    ShowObjective();
    engine().System<services::Services>().analytics().RecordLevelUp(levelNo(engine()));
    engine().System<engine::Journal>().Record(journal::kLevelStart, [&](engine::JournalEntry& e) {
        e.Add("chapter", profile().Chapter()).Add("level", levelNo(engine()));
    });
}

// Switches on the chosen level alone and puts the character at its start.
void GameManager::SelectRandomLevel() {
    // ChildAt also fails when Levels itself is unset, so the loop in the other branch can use it
    // untested. A missing level doesn't end the method: the character is still moved if there is a
    // start point.
    if (!ChildAt(Levels, levelNo(engine()))) {
        log().Error("GameManager: no level " + std::to_string(levelNo(engine())) +
                    " under Levels; the levels are left as they are");
    } else {
        // With levelNo 3, child 3 is switched on and every other child off, whatever the scene had
        // saved.
        for (std::size_t i = 0; i < Levels->childCount(); ++i)
            Levels->child(i).Activate(i == static_cast<std::size_t>(levelNo(engine())));
    }
    engine::SceneObject* start = StartPoint();
    if (!start) {
        log().Error("GameManager: no start point " + std::to_string(levelNo(engine())) + " under PlayerPosition");
        return;
    }
    // Takes the start point's facing as well as its place. Without a start point the character
    // stays where the scene put it.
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
        // The panel still opens, with an empty message, because the player gets the aim through
        // it.
        log().Error("GameManager: no objective text for level " + std::to_string(levelNo(engine())));
    }
    panel->ShowObjectivePanel(message);
}

void GameManager::OnFrame() {
    engine::SceneObject* start = StartPoint();
    // Written again every frame, so another rotation given to the camera's object doesn't last.
    if (PlayerCamera && start) PlayerCamera->transform().SetRotation(start->transform().rotation());
    // Counts scaled time: a real second at scale 0.3 adds 0.3, and a freeze adds nothing.
    gameplayTime += time().delta();
    route_.MeetPassedQuota();  // one a checkpoint set below the kills already counted
}

engine::SceneObject* GameManager::StartPoint() const { return ChildAt(PlayerPosition, levelNo(engine())); }

// ---------------------------------------------------------------- handlers

void GameManager::EnemyKillEffect() { StartRoutine(KillSlowMotion::Run(time())); }

void GameManager::LevelComplete() {
    // When Begin refuses, neither the aim nor a sequence is touched. LevelFail has the same guard,
    // so an ending goes through Begin whichever way it comes.
    if (!results_.Begin("LevelComplete")) return;
    SetAim(false);
    StartRoutine(results_.CompleteSequence());
}

void GameManager::LevelFail() {
    if (!results_.Begin("LevelFail")) return;
    SetAim(false);
    StartRoutine(results_.FailSequence());
}

void GameManager::BtnAction(const std::string& name) {
    ClickEffect();
    panels_.ButtonAction(name);
}

// A running kill slow-motion sees the 0 and ends without raising the scale again.
void GameManager::timechange() { time().SetScale(0); }

void GameManager::AddonPanelBtnActions(const std::string& name) {
    ClickEffect();
    supplies_.OfferPanelAction(name);
}

// Declining the revive offer: the offer is hidden, the character falls, then the level fails. The
// failure follows even with no character or motor.
void GameManager::Nothanks() {
    Show(RewardInterstitial, "RewardInterstitial", false);
    if (currentPlayer) {
        if (auto* motor = currentPlayer->Get<kit::CharacterMotor>()) motor->Die();
    }
    LevelFail();
}

// ---------------------------------------------------------------- the level's context

kit::CharacterHealth* GameManager::playerHealth() const {
    return currentPlayer ? currentPlayer->Get<kit::CharacterHealth>() : nullptr;
}

// Null when the character, its motor or the gun in its right hand is missing, so callers must test
// it.
kit::Gun* GameManager::playerGun() const {
    if (!currentPlayer) return nullptr;
    auto* motor = currentPlayer->Get<kit::CharacterMotor>();
    return motor ? motor->rightHandGun() : nullptr;
}

// Routes are entries of a list, unlike levels and start points, which are children of one object;
// hence At and not ChildAt.
engine::SceneObject* GameManager::routePoints() const { return At(LevelWayoints, levelNo(engine())); }

std::size_t GameManager::levelCount() const { return Levels ? Levels->childCount() : 0; }

engine::AudioSource* GameManager::Source(std::size_t index) const {
    return index < thisSources.size() ? thisSources[index].get() : nullptr;
}

// With music off it returns before the clip is changed, so the source keeps its earlier clip.
void GameManager::PlayMusic(const engine::AudioClip& clip) {
    engine::AudioSource* music = Source(0);
    if (!music || !profile().MusicOn()) return;
    music->clip = clip;
    music->Play();
}

// An unset clip is skipped here, before it reaches the source.
void GameManager::PlayEffect(const engine::AudioClip& clip) {
    engine::AudioSource* effects = Source(1);
    if (clip && effects && profile().SoundOn()) effects->PlayOnce(clip);
}

// A new request replaces the waiting one. Asked for 2 seconds at time 0 and for 3 seconds at time
// 1, the level freezes at 4, not at 2.
void GameManager::FreezeAfter(float seconds) {
    CancelFreeze();
    CallAfter(
        seconds, [this] { timechange(); }, kTimechange);
}

// Drops only a freeze still waiting; once time has stopped, the scale stays at 0 until something
// sets it.
void GameManager::CancelFreeze() { CancelCalls(kTimechange); }

}  // namespace game

// The scene binds fields and handlers by these names, odd spellings included, so renaming one here
// breaks scenes that use it.
SC_REGISTER_COMPONENT(game::GameManager, "GameManager") {
    SC_FIELD(PlayerCamera);
    SC_FIELD(PlayerGunAmmo);
    SC_FIELD(PlayerHealthBar);
    SC_FIELD(Players);
    SC_FIELD(PlayerPosition);
    SC_FIELD(Levels);
    SC_FIELD(LevelEnvironments);
    SC_FIELD(RainEffect);
    SC_FIELD(AlertEffectImage);
    SC_FIELD(LevelWayoints);
    SC_FIELD(ObjTexts);
    SC_FIELD(RewardInterstitial);
    SC_FIELD(currentPlayer);
    SC_FIELD(TotalEnemies);
    // The parts' fields, under the level's names.
    SC_PART(game::LevelRoute, route);
    SC_PART(game::LevelResults, results);
    SC_PART(game::LevelPanels, panels);
    SC_PART(game::LevelSupplies, supplies);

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
