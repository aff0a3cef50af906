/*
 * Builds a small playable level in code and steps it for the tests. Load copies the setup into the
 * profile, registers the scene and loads it; Build then creates the manager, characters, levels
 * and UI and keeps pointers to them for the tests. Changes to the setup must therefore come before
 * Load, and checkpoints or enemy groups after it. StartPlaying confirms the objective, the step
 * helpers advance time in fixed frames, and the last functions read back recorded sounds and
 * analytics events.
 */
#include "game/level/SupportLevelScene.h"
#include "engine/core/MediaCatalogs.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/CheckpointActionsController.h"
#include "game/level/GameManager.h"
#include "game/level/ObjectivePanelController.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/AmmoDisplay.h"
#include "kit/hud/HealthBar.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/JsonlAnalytics.h"

namespace level_test {

namespace {

// The build makes its audio clips from these names, and the sound counters take the same ones. A
// clip newly used in the build needs its name here too.
const char* const kClips[] = {"LevelMusic", "Click", "SectorClear", "InPosition", "MissionComplete", "ResultsMusic"};

// Level L starts at x = 100·L facing along +Z; its route points lie 10 apart ahead of it.
glm::vec3 StartOf(int level) { return glm::vec3(100.0f * static_cast<float>(level), 0, 0); }
// Adding 1 keeps the first point off the start: point 0 of level 0 is at z = 10, and point 2 of
// level 1 is at (100, 0, 30).
glm::vec3 PointOf(int level, int point) { return StartOf(level) + glm::vec3(0, 0, 10.0f * static_cast<float>(point + 1)); }

}  // namespace

namespace {
// The engine takes its settings store at construction, so the options have to be ready inside the
// initialiser list. Ownership of the store moves through here to the engine.
engine::EngineOptions WithStore(std::unique_ptr<engine::SettingsStore> store) {
    engine::EngineOptions options;
    options.settings = std::move(store);
    return options;
}
}  // namespace

LevelScene::LevelScene(std::unique_ptr<engine::SettingsStore> store) : engine(WithStore(std::move(store))) {
    // Clips enter the catalog before any scene is loaded, because the build refers to them by
    // name.
    for (const char* clip : kClips) engine.media().Get<engine::AudioClipCatalog>().Add(clip, 0.5f);
}

LevelScene::~LevelScene() = default;

void LevelScene::Load() {
    // The profile is filled before the scene loads, since the level's set-up takes the chapter,
    // level, character and gun from it.
    profile.SetChapter(setup.chapter);
    profile.SetLevelNo(setup.levelNo);
    profile.SetSelectedPlayer(setup.selectedPlayer);
    profile.SetSelectedGun(setup.selectedGun);
    // The scene's builder keeps a pointer to this object and may run again on a later load, so
    // this object must stay in place while the engine is used.
    engine.scenes().Register(kScene, [this](engine::Engine&) { Build(); });
    // An empty menu scene gives the level somewhere to go when it is left.
    engine.scenes().Register("MainMenu", [](engine::Engine&) {});
    engine.scenes().Load(kScene);
    engine.Step(kFrame);
}

void LevelScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

// Rounds up so that at least the asked time passes. The small amount taken off stops float error
// from adding a frame: at 1/60 s, one second may divide to just over 60 and would otherwise become
// 61 frames.
void LevelScene::StepSeconds(float realSeconds) { Step(static_cast<int>(std::ceil(realSeconds / kFrame - 1e-3f))); }

void LevelScene::StepUntilGameTime(float seconds) {
    // Game time can run slower than real time or stand still, so the number of frames is not known
    // beforehand. The cap ends the loop if the time is never reached, and the caller is not told.
    for (int i = 0; i < 100000 && engine.time().gameTime() < seconds; ++i) Step();
}

void LevelScene::StartPlaying() {
    Step();
    // The OK button comes on after the objective text has been written out, so this waits for it
    // for up to 1000 frames. OK is called afterwards in either case.
    for (int i = 0; i < 1000 && !okButton->active(); ++i) Step();
    objective->OK();
}

void LevelScene::Build() {
    // A second load runs this again. Without the clearing, pointers from the previous build would
    // stay at the front and index 0 would name an old object.
    characters.clear();
    routes.clear();
    environments.clear();
    stars.clear();
    ticks.clear();
    rewardTexts.clear();
    // The controller comes first because the three steps after it write their objects into the
    // manager's fields.
    BuildController();
    BuildCharacters();
    BuildLevels();
    BuildUi();
    BuildObjectivePanel();
}

void LevelScene::BuildController() {
    managerObject = &engine.CreateObject("GameManager");
    // Both audio sources are added before the manager on the same object, the music source first.
    // Neither plays by itself, so a recorded sound was asked for by code.
    auto& music = managerObject->Add<engine::AudioSource>();
    music.clip = engine::AudioClip("LevelMusic");
    music.playOnBegin = false;
    managerObject->Add<engine::AudioSource>().playOnBegin = false;
    manager = &managerObject->Add<game::GameManager>();
    manager->panels().Click = engine::AudioClip("Click");
    manager->route().SectorClear = engine::AudioClip("SectorClear");
    manager->route().inPositionClip = engine::AudioClip("InPosition");
    manager->results().MissionCompleteClip = engine::AudioClip("MissionComplete");
    manager->results().MissionCompFailBGClip = engine::AudioClip("ResultsMusic");
    for (int t : setup.timeForStar3) manager->results().LevelTimeForStar3.push_back(t);
}

void LevelScene::BuildCharacters() {
    for (int i = 0; i < setup.characters; ++i) {
        characters.push_back(MakeCharacter(i));
        // Players and characters are filled together, so one index names the same character in
        // both and fits the selected player in the profile.
        manager->Players.emplace_back(characters.back().object);
    }
    auto& cameraObject = engine.CreateObject("PlayerCamera");
    camera = &cameraObject.Add<kit::ThirdPersonCamera>();
    ammoDisplay = &engine.CreateObject("Ammo").Add<kit::AmmoDisplay>();
    healthBar = &engine.CreateObject("HealthBar").Add<kit::HealthBar>();
    manager->PlayerCamera = camera;
    manager->PlayerGunAmmo = ammoDisplay;
    manager->PlayerHealthBar = healthBar;
}

// Characters start inactive: set-up switches on the selected one.
Character LevelScene::MakeCharacter(int index) {
    Character c;
    c.object = &engine.CreateObject("Character" + std::to_string(index));
    c.object->SetTag("Player");
    c.object->Activate(false);
    c.object->Add<engine::CapsuleCollider>().center = glm::vec3(0, 1, 0);
    // A kinematic body is not moved by gravity or forces, so a character stays where a test puts
    // it.
    c.object->Add<engine::PhysicsBody>().kinematic = true;
    c.motor = &c.object->Add<kit::CharacterMotor>();
    c.health = &c.object->Add<kit::CharacterHealth>();
    // This is below the 400 that a health kit sets, which lets a test see that a kit ignores the
    // maximum.
    c.health->maxHealth = 300;
    c.input = &c.object->Add<kit::CharacterInput>();
    for (int w = 0; w < 3; ++w) {
        // The gun is a child of its weapon object and the weapon a child of the character, so
        // switching the character off switches off the whole chain.
        auto& weaponObject = engine.CreateObject("Weapon" + std::to_string(w), c.object);
        auto& weapon = weaponObject.Add<kit::Weapon>();
        auto& item = engine.CreateObject("Gun" + std::to_string(w), &weaponObject);
        item.Add<kit::Gun>().reserve = 90;
        item.Activate(false);
        weapon.rightHandItem = &item;
        // The input's slots and c.weapons hold the same weapons in the same order, so a gun index
        // works for both.
        c.input->weapons.emplace_back(&weapon);
        c.weapons.push_back(&weapon);
    }
    return c;
}

void LevelScene::BuildLevels() {
    levels = &engine.CreateObject("Levels");
    playerPosition = &engine.CreateObject("PlayerPosition");
    auto& waypoints = engine.CreateObject("LevelWayoints");
    // The setup has one entry per level, giving its number of route points: {3, 2} would make two
    // levels, with three points and two. Starts, routes and objective texts follow the same count.
    const std::size_t count = setup.routePoints.size();
    for (std::size_t l = 0; l < count; ++l) {
        const int level = static_cast<int>(l);
        engine.CreateObject("Level" + std::to_string(level), levels);  // all active: set-up picks one
        auto& start = engine.CreateObject("Start" + std::to_string(level), playerPosition);
        // Starts differ in heading as well as in place, 0 degrees for level 0 and 90 for level 1,
        // so a test can check both.
        start.transform().SetPositionAndRotation(StartOf(level), engine::EulerDegrees(glm::vec3(0, 90.0f * level, 0)));
        auto& route = engine.CreateObject("Route" + std::to_string(level), &waypoints);
        for (int p = 0; p < setup.routePoints[l]; ++p) {
            auto& point = engine.CreateObject("Point" + std::to_string(p), &route);
            point.transform().SetPosition(PointOf(level, p));
            // The first point alone is on at the start, and later ones wait for the route to
            // advance.
            point.Activate(p == 0);
        }
        routes.push_back(&route);
        manager->LevelWayoints.emplace_back(&route);
    }
    manager->Levels = levels;
    manager->PlayerPosition = playerPosition;
    for (int e = 0; e < 2; ++e) {
        environments.push_back(&engine.CreateObject("Environment" + std::to_string(e)));
        manager->LevelEnvironments.emplace_back(environments.back());
    }
    rain = &engine.CreateObject("Rain");
    manager->RainEffect = rain;
    // Levels count from 0 but the texts from 1, so level 0 reads "Clear sector 1".
    for (std::size_t l = 0; l < count; ++l) manager->ObjTexts.push_back("Clear sector " + std::to_string(l + 1));
}

// A bare object is enough for panels and buttons that tests judge just by whether they are active.
engine::SceneObject& LevelScene::Ui(const std::string& name, bool active) {
    auto& object = engine.CreateObject(name);
    object.Activate(active);
    return object;
}

engine::Text& LevelScene::Label(const std::string& name, bool animated) {
    auto& object = engine.CreateObject(name);
    auto& text = object.Add<engine::Text>();
    // The animation starts disabled, so finding it enabled later shows that the level started it.
    if (animated) object.Add<engine::Animation>().SetEnabled(false);
    return text;
}

void LevelScene::BuildUi() {
    // The assignments run from right to left: the fixture's pointer is set first and then copied
    // to the manager, so both refer to one object. The lines below work the same way.
    manager->panels().PausePanel = pausePanel = &Ui("PausePanel", false);
    manager->results().MissionCompPanel = completePanel = &Ui("MissionCompPanel", false);
    manager->results().MissionFailPanel = failPanel = &Ui("MissionFailPanel", false);
    manager->panels().RateUsPanel = rateUsPanel = &Ui("RateUsPanel", true);
    manager->results().MissionCompleteStartTag = completeTag = &Ui("MissionCompleteStartTag", false);
    manager->results().MissionFailStartTag = failTag = &Ui("MissionFailStartTag", false);
    // This button starts active, unlike the panels around it, so that a test can see a double
    // reward hide it.
    manager->supplies().rewardedBtn2X = rewarded2x = &Ui("Rewarded2X", true);
    manager->supplies().ammoRefills.offerPanel = ammoPanel = &Ui("AmmoAddonPanel", false);
    manager->supplies().grenades.offerPanel = grenadePanel = &Ui("GrenadeAddonPanel", false);
    manager->supplies().healthKits.offerPanel = healthPanel = &Ui("HealthAddonPanel", false);
    manager->results().GunWarningTextObj = gunWarning = &Ui("GunWarning", false);
    manager->RewardInterstitial = reviveOffer = &Ui("RewardInterstitial", false);
    for (int i = 0; i < 3; ++i) {
        stars.push_back(&Ui("Star" + std::to_string(i), false));
        manager->results().Stars.emplace_back(stars.back());
        auto& tick = engine.CreateObject("Tick" + std::to_string(i)).Add<engine::Toggle>();
        // The ticks start off, so one found on was set by the level.
        tick.isOn = false;
        ticks.push_back(&tick);
        manager->results().ObjectiveToggles.emplace_back(&tick);
        rewardTexts.push_back(&Label("Reward" + std::to_string(i), true));
        manager->results().RewardTexts.emplace_back(rewardTexts.back());
    }
    manager->results().TotalReward = totalReward = &Label("TotalReward", true);
    autoShoot = &engine.CreateObject("AutoShoot").Add<engine::Toggle>();
    autoShoot->isOn = false;
    manager->panels().AutoShootToggle = autoShoot;
    auto& alertObject = Ui("AlertEffect", false);
    alert = &alertObject.Add<engine::Image>();
    manager->AlertEffectImage = alert;

    // The order of these names has to match the rows below, since both are joined by index and
    // tests rely on 0, 1 and 2 for grenades, refills and kits.
    const char* names[3] = {"Grenade", "AmmoRefill", "HealthKit"};
    for (int i = 0; i < 3; ++i) {
        // Both buttons of a supply start active. The level's refresh must switch one off, so a
        // missed refresh shows up as two active buttons.
        useButtons[i] = &Ui(std::string(names[i]) + "Btn", true);
        videoButtons[i] = &Ui(std::string(names[i]) + "Rewarded", true);
        countTexts[i] = &Label(std::string(names[i]) + "Count");
    }
    game::LevelSupplies& supplies = manager->supplies();
    // The rows point into the manager's own supplies, so the loop below fills the live fields and
    // not copies.
    game::LevelSupplies::Supply* rows[3] = {&supplies.grenades, &supplies.ammoRefills, &supplies.healthKits};
    for (int i = 0; i < 3; ++i) {
        rows[i]->useButton = useButtons[i];
        rows[i]->watchVideoButton = videoButtons[i];
        rows[i]->countText = countTexts[i];
    }
    manager->panels().MessageText = message = &Label("Message");
}

void LevelScene::BuildObjectivePanel() {
    auto& holder = engine.CreateObject("Objective");
    objective = &holder.Add<game::ObjectivePanelController>();
    objectivePanel = &Ui("ObjectivePanel", false);
    // It starts off because StartPlaying treats its switching on as the sign that the objective
    // can be confirmed.
    okButton = &Ui("OkBtn", false);
    objectiveText = &Label("ObjText");
    objective->ObjectivePanel = objectivePanel;
    objective->OkBtn = okButton;
    objective->ObjText = objectiveText;
    objective->inPositionClip = engine::AudioClip("InPosition");
    // The panel has an audio source of its own, apart from the two on the manager's object.
    objective->thisSource = &holder.Add<engine::AudioSource>();
    objective->thisSource->playOnBegin = false;
}

// Adds a trigger to an existing route point, so the level must be built first. On a point that is
// still off, the checkpoint stays off with it until the route gets there.
game::CheckpointActionsController& LevelScene::AddCheckpoint(int level, int point, int quota, bool updateWaypoint) {
    engine::Engine::ConstructionScope scope(engine);
    engine::SceneObject& parent = RoutePoint(level, point);
    auto& object = engine.CreateObject("Checkpoint", &parent);
    object.transform().SetPosition(PointOf(level, point));
    auto& box = object.Add<engine::BoxCollider>();
    // The box is 2 wide and centred on the point, so at z = 10 it reaches from 9 to 11.
    box.size = glm::vec3(2);
    box.trigger = true;
    auto& checkpoint = object.Add<game::CheckpointActionsController>();
    checkpoint.EnemyCountToKill = quota;
    checkpoint.UpdateWaypoint = updateWaypoint;
    return checkpoint;
}

engine::SceneObject& LevelScene::AddEnemyGroup(int level, const std::string& name) {
    // Level objects were created in order under one parent, so the level number is also the child
    // index. The group starts off, and linking it to a checkpoint is left to the caller.
    auto& group = engine.CreateObject(name, &levels->child(static_cast<std::size_t>(level)));
    group.Activate(false);
    return group;
}

void LevelScene::MovePlayerTo(glm::vec3 position) {
    // This is a jump and not a walk: triggers between the old place and the new one are not
    // entered.
    player().object->transform().SetPosition(position);
    Step(2);  // a 1/60 s frame does not always hold a physics step
}

// A level outside the built range throws from at(), which ends the test with a clear error.
engine::SceneObject& LevelScene::RoutePoint(int level, int point) const {
    return routes.at(static_cast<std::size_t>(level))->child(static_cast<std::size_t>(point));
}

kit::Gun* LevelScene::playerGun() const { return manager->playerGun(); }

// The recorder is dereferenced without a check, so the engine must be running with its recording
// audio backend.
engine::RecordingAudioBackend& LevelScene::audio() { return *engine.System<engine::Audio>().recorder(); }

// One-off effects and normal source playback are recorded as different kinds. Music started with
// Play is counted by Plays and not here.
std::size_t LevelScene::OneShots(const std::string& clip) { return audio().Count(engine::AudioEventKind::PlayOnce, clip); }

std::size_t LevelScene::Plays(const std::string& clip) { return audio().Count(engine::AudioEventKind::Play, clip); }

const std::vector<services::AnalyticsEvent>& LevelScene::analytics() {
    return engine.System<services::Services>().localAnalytics().events();
}

// Gives the first event of that name, or null if there is none. The pointer leads into the live
// event list, so read it before stepping further, as a new event may move the list in memory.
const services::AnalyticsEvent* LevelScene::FindEvent(const std::string& name) {
    const auto& events = analytics();
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; });
    return it == events.end() ? nullptr : &*it;
}

}  // namespace level_test
