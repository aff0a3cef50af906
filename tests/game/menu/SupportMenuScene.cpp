/*
 * Builds a complete main menu in code and gives tests the means to drive it: frames, a manual
 * clock, recorded audio and local analytics. The constructor only registers the scenes; Load runs
 * Build, which creates the objects panel by panel, hands them to the controllers, and keeps plain
 * pointers to the same objects for the tests to inspect. Many widgets start in a state no finished
 * panel would show, so that a correct display has to come from the controllers. A small settings
 * store that refuses chosen keys stands beside it for tests of failed saves.
 */
#include "game/menu/SupportMenuScene.h"
#include "engine/core/MediaCatalogs.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/SceneLoad.h"
#include "engine/settings/SettingsStoreError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/ChapterSelectionController.h"
#include "game/menu/DailyRewardController.h"
#include "game/menu/EpisodeSelectionController.h"
#include "game/menu/GunSelectionController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/PlayerSelectionController.h"
#include "game/startup/LoadingLevelController.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/JsonlAnalytics.h"

namespace menu_test {

namespace {

using namespace std::chrono;

// Hands the engine its store and clock, and passes the clock back as a plain pointer. The engine
// becomes the owner, so the pointer is good only as long as the engine lives.
engine::EngineOptions Options(engine::ManualClock*& clock, std::unique_ptr<engine::SettingsStore> store) {
    engine::EngineOptions options;
    options.settings = std::move(store);
    // Time starts at a fixed moment, so results that depend on the date do not vary with the
    // machine. The raw pointer must be read before the move below empties the unique_ptr.
    auto manual = std::make_unique<engine::ManualClock>(sys_days{year{2024} / 3 / 1} + hours{10}, hours{1});
    clock = manual.get();
    options.clock = std::move(manual);
    return options;
}

}  // namespace

// Affects writes made from now on. Keys are only ever added, and adding one twice does no harm.
void RefusingStore::Refuse(std::string key) { refused_.push_back(std::move(key)); }

// Throws on an exact match of the key. The writing methods call it before they touch the values,
// so a refused write leaves the old value in place.
void RefusingStore::Check(std::string_view key) const {
    if (std::find(refused_.begin(), refused_.end(), key) != refused_.end())
        throw engine::SettingsStoreError("test store: cannot save setting \"" + std::string(key) + "\"");
}

void RefusingStore::SetInt(std::string_view key, std::int32_t value) {
    Check(key);
    values_.SetInt(key, value);
}

void RefusingStore::SetString(std::string_view key, std::string_view value) {
    Check(key);
    values_.SetString(key, value);
}

// All keys are checked before anything is written, so one refused key stops the whole batch. If a
// batch holds cash and ownership and cash is refused, ownership is not stored either.
void RefusingStore::Commit(const Batch& batch) {
    for (const Batch::Write& write : batch.writes()) Check(write.key);
    values_.Commit(batch);
}

// The clock pointer is filled while the engine member is being initialised, so if it has a default
// initialiser it must be declared before the engine, or it would be reset afterwards. The menu's
// builder captures this object, which must therefore stay at its address while the engine can load
// scenes.
MenuScene::MenuScene(std::unique_ptr<engine::SettingsStore> store) : engine(Options(clock, std::move(store))) {
    for (const char* clip : {"MenuMusic", "Click"}) engine.media().Get<engine::AudioClipCatalog>().Add(clip, 0.5f);
    engine.scenes().Register("MainMenu", [this](engine::Engine&) { Build(); });
    // The gameplay scenes hold one object each, enough for a load to have a target without
    // building a level.
    engine.scenes().Register("GameplayChapter01", [](engine::Engine& e) { e.CreateObject("Chapter01Level"); });
    engine.scenes().Register("GameplayChapter02", [](engine::Engine& e) { e.CreateObject("Chapter02Level"); });
}

MenuScene::~MenuScene() = default;

// The extra step runs the first frame. Whatever the controllers should find at their start must be
// in the profile before this call.
void MenuScene::Load() {
    engine.scenes().Load("MainMenu");
    Step();
}

void MenuScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

void MenuScene::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f))); }

// Counts back from the manual clock, not the machine's, and stores the time in the encoded form
// that the profile keeps as a string.
void MenuScene::ClaimedAgo(system_clock::duration ago) { profile.SetsysString(game::claim_time::Encode(clock->UtcNow() - ago)); }

// Steps until the load has finished, failed or become ready, or there is none. The sleep gives
// work outside the frame loop real time to advance. After 2000 rounds, at least two seconds, it
// gives up without an error, so callers must check the outcome. The last step lets the scene react
// to the final state.
void MenuScene::StepUntilLoaded() {
    for (int i = 0; i < 2000; ++i) {
        const auto& op = loading ? loading->operations() : nullptr;
        if (!op || op->done() || op->ready() || op->failed()) break;
        Step();
        std::this_thread::sleep_for(milliseconds(1));
    }
    Step();
}

// Needs the engine to run on the recording backend, since the recorder is dereferenced without a
// check.
engine::RecordingAudioBackend& MenuScene::audio() { return *engine.System<engine::Audio>().recorder(); }

// The count runs from the start of the recording, so to measure one action a test takes it before
// and after.
std::size_t MenuScene::Clicks() { return audio().Count(engine::AudioEventKind::PlayOnce, "Click"); }

const std::vector<services::AnalyticsEvent>& MenuScene::analytics() {
    return engine.System<services::Services>().localAnalytics().events();
}

// Returns the first event of that name, or null. The pointer leads into the recorded list, so use
// it before further events are added, which may move the elements.
const services::AnalyticsEvent* MenuScene::FindEvent(const std::string& name) {
    const auto& events = analytics();
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; });
    return it == events.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- building

engine::SceneObject& MenuScene::Ui(const std::string& name, bool active, engine::SceneObject* parent) {
    auto& object = engine.CreateObject(name, parent);
    object.Activate(active);
    return object;
}

engine::Text& MenuScene::Label(const std::string& name, engine::SceneObject* parent) {
    return engine.CreateObject(name, parent).Add<engine::Text>();
}

engine::Button& MenuScene::ButtonAt(const std::string& name, engine::SceneObject* parent) {
    return engine.CreateObject(name, parent).Add<engine::Button>();
}

// Runs on each load of the menu. The lists are emptied first because they point to the previous
// load's objects and would otherwise grow with each load; single pointers are simply overwritten.
// The controller comes first, as the later builders store their panels in it and the chapter panel
// needs the upper bar made there.
void MenuScene::Build() {
    homeModels.clear();
    cashLabels.clear();
    gunParts = {};
    playerParts = {};
    chapterBars.clear();
    chapterLabels.clear();
    chapterButtons.clear();
    chapterLocks.clear();
    for (auto& parts : episodeParts) parts = {};
    dayButtons.clear();
    claimMarkers.clear();
    claimedMarkers.clear();
    BuildController();
    BuildGuns();
    BuildPlayers();
    BuildChapters();
    BuildEpisodes();
    BuildDaily();
    BuildLoading();
}

void MenuScene::BuildController() {
    auto& holder = engine.CreateObject("MainMenuController");
    auto& music = holder.Add<engine::AudioSource>();
    music.clip = engine::AudioClip("MenuMusic");
    // Both audio sources are kept from starting by themselves, so any sound a test records was
    // asked for by code.
    music.playOnBegin = false;
    holder.Add<engine::AudioSource>().playOnBegin = false;
    menu = &holder.Add<game::MainMenuController>();
    menu->Click = engine::AudioClip("Click");
    menu->MoreGamesURL = "https://example.com/more";
    menu->RateUsURL = "https://example.com/rate";
    menu->PrivacyPolicyURL = "https://example.com/privacy";

    // Each chained assignment gives the controller and the fixture the same object. The panels
    // start hidden, which leaves it to the controller to open the right one.
    menu->MainMenuPanel = home = &Ui("MainMenuPanel", false);
    menu->SettingsPanel = settingsPanel = &Ui("SettingsPanel", false);
    menu->StorePanel = store = &Ui("StorePanel", false);
    menu->ExitPanel = exitPanel = &Ui("ExitPanel", false);
    const char* subs[4] = {"CashSubPanel", "AmmoSubPanel", "HealthSubPanel", "GrenadesSubPanel"};
    for (int i = 0; i < 4; ++i) subPanels[i] = &Ui(subs[i], false, store);
    menu->CashSubPanel = subPanels[0];
    menu->AmmoSubPanel = subPanels[1];
    menu->HealthSubPanel = subPanels[2];
    menu->GrenadesSubPanel = subPanels[3];
    menu->loadingScreen = loadingOverlay = &Ui("LoadingOverlay", false);
    for (int i = 0; i < 3; ++i) {
        // All three models start visible, so a test that finds just one of them active knows the
        // controller hid the others.
        homeModels.push_back(&Ui("HomeModel" + std::to_string(i), true));
        menu->MainMenuPlayers.emplace_back(homeModels.back());
    }
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the off indicator and index 1 the on indicator, the order the controller's
        // lists receive too.
        soundIndicators[i] = &Ui(i == 0 ? "SoundOff" : "SoundOn", true);
        musicIndicators[i] = &Ui(i == 0 ? "MusicOff" : "MusicOn", true);
        menu->SoundToggle.emplace_back(soundIndicators[i]);
        menu->MusicToggle.emplace_back(musicIndicators[i]);
        cashLabels.push_back(&Label("Cash" + std::to_string(i)));
        menu->TotalCashTexts.emplace_back(cashLabels.back());
    }
    upperBar = &Ui("UpperBar", true);
}

// Makes the parts common to the gun and character panels; the callers then wire them to their own
// controller. Models, buttons and highlighters are matched by index. All models and highlighters
// start visible and the button area starts as locked, so an owned item with one model on show must
// be the controller's work.
void MenuScene::BuildLoadout(LoadoutParts& parts, const std::string& name, int count, bool withReward) {
    parts.panel = &Ui(name + "Panel", false);
    parts.previewRoot = &Ui("Preview", true, parts.panel);
    for (int i = 0; i < count; ++i) {
        parts.models.push_back(&Ui("Model" + std::to_string(i), true, parts.previewRoot));
        parts.buttons.push_back(&ButtonAt("Button" + std::to_string(i), parts.panel));
        parts.highlighters.push_back(&Ui("Highlight" + std::to_string(i), true, parts.panel));
    }
    // The callers pick the bars by position, 0 to 3, so this order must match their slider
    // assignments.
    for (const char* stat : {"Range", "Damage", "FireRate", "Scope"})
        parts.bars.push_back(&engine.CreateObject(std::string(stat) + "Bar", parts.panel).Add<engine::Image>());
    parts.nameText = &Label("Name", parts.panel);
    parts.priceFrame = &Ui("PriceFrame", true, parts.panel);
    // The price text is a child of its frame and disappears together with it.
    parts.priceText = &Label("Price", parts.priceFrame);
    parts.lock = &Ui("Lock", true, parts.panel);
    parts.buy = &Ui("Buy", true, parts.panel);
    // Without a reward button the pointer stays null, which is how the tests tell the two panels
    // apart.
    if (withReward) parts.reward = &Ui("Reward", true, parts.panel);
    parts.select = &Ui("Select", false, parts.panel);
    parts.areYouSure = &Ui("AreYouSure", false, parts.panel);
    parts.notEnough = &Ui("NotEnough", false, parts.panel);
    parts.unlocked = &Ui("Unlocked", false, parts.panel);
}

// Four guns with prices 0, 500, 1000, 2000 and stats 10, 20, 30, 40 (+ 1 to 3 per bar).
void MenuScene::BuildGuns() {
    LoadoutParts& p = gunParts;
    BuildLoadout(p, "Guns", 4, true);
    // The controller sits on the panel object itself, so BuildLoadout has to run first to create
    // it.
    guns = &p.panel->Add<game::GunSelectionController>();
    menu->GunsSelectionPanel = p.panel;
    for (int i = 0; i < 4; ++i) {
        guns->Guns.emplace_back(p.models[static_cast<std::size_t>(i)]);
        guns->GunsBtns.emplace_back(p.buttons[static_cast<std::size_t>(i)]);
        guns->HighLighters.emplace_back(p.highlighters[static_cast<std::size_t>(i)]);
        guns->GunsName.push_back("Gun " + std::to_string(i));
        guns->GunsPrice.push_back(kGunPrices[i]);
        // The stats differ per gun and per bar, so a mixed-up index or bar is noticed: gun 2 gets
        // 30, 31, 32 and 33.
        const float base = 10.0f * static_cast<float>(i + 1);
        guns->Range.push_back(base);
        guns->Damage.push_back(base + 1);
        guns->FireRate.push_back(base + 2);
        guns->Scope.push_back(base + 3);
    }
    guns->RangeSlider = p.bars[0];
    guns->DamageSlider = p.bars[1];
    guns->FireRateSlider = p.bars[2];
    guns->ScopeSlider = p.bars[3];
    guns->GunNameText = p.nameText;
    guns->GunPriceText = p.priceText;
    guns->LockImage = p.lock;
    guns->BuyBtn = p.buy;
    guns->rewardbtn = p.reward;
    guns->SelectBtn = p.select;
    guns->AreYouSurePanel = p.areYouSure;
    guns->NotEnoughPanel = p.notEnough;
    guns->UnlockedPanel = p.unlocked;
}

void MenuScene::BuildPlayers() {
    LoadoutParts& p = playerParts;
    BuildLoadout(p, "Players", 3, false);
    players = &p.panel->Add<game::PlayerSelectionController>();
    menu->PlayerSelectionPanel = p.panel;
    for (int i = 0; i < 3; ++i) {
        players->Players.emplace_back(p.models[static_cast<std::size_t>(i)]);
        players->PlayersBtns.emplace_back(p.buttons[static_cast<std::size_t>(i)]);
        players->HighLighters.emplace_back(p.highlighters[static_cast<std::size_t>(i)]);
        players->PlayersName.push_back("Character " + std::to_string(i));
        players->PlayersPrice.push_back(kPlayerPrices[i]);
        // All four lists get the same value for a character, 50, 51 or 52, so these stats tell
        // characters apart but not one bar from another.
        for (auto* stat : {&players->Range, &players->Damage, &players->FireRate, &players->Scope})
            stat->push_back(50.0f + static_cast<float>(i));
    }
    players->RangeSlider = p.bars[0];
    players->DamageSlider = p.bars[1];
    players->FireRateSlider = p.bars[2];
    players->ScopeSlider = p.bars[3];
    players->PlayerNameText = p.nameText;
    players->PlayerPriceText = p.priceText;
    players->LockImage = p.lock;
    players->BuyBtn = p.buy;
    players->SelectBtn = p.select;
    players->AreYouSurePanel = p.areYouSure;
    players->NotEnoughPanel = p.notEnough;
    players->UnlockedPanel = p.unlocked;
}

// Two chapters of 5 and 10 episodes.
void MenuScene::BuildChapters() {
    chapterPanel = &Ui("ChapterPanel", false);
    chapters = &chapterPanel->Add<game::ChapterSelectionController>();
    menu->ChapterSelectionPanel = chapterPanel;
    // These totals are the divisors of the progress percentages and must equal the number of
    // episode buttons made in BuildEpisodes.
    chapters->ChapterTotalEpisodes = {5, 10};
    for (int c = 0; c < 2; ++c) {
        const std::string n = std::to_string(c);
        auto& button = ButtonAt("Chapter" + n, chapterPanel);
        // Starts switched off, so a test that finds it usable has seen the panel enable it.
        button.interactable = false;
        chapterButtons.push_back(&button);
        chapters->ChaptersBtn.emplace_back(&button);
        chapterBars.push_back(&engine.CreateObject("Bar", &button.object()).Add<engine::Image>());
        chapters->ChapterImageProgress.emplace_back(chapterBars.back());
        // The frame stands between button and label because the tests read the label's parent to
        // see whether a locked chapter hides its percentage.
        auto& frame = Ui("LabelFrame", true, &button.object());
        chapterLabels.push_back(&Label("Percent", &frame));
        chapters->ChapterTextProgress.emplace_back(chapterLabels.back());
        chapterLocks.push_back(&Ui("Lock", true, &button.object()));
        chapters->Locks.emplace_back(chapterLocks.back());
    }
    chapters->Upper_Bar = upperBar;
    chapters->Mode_2_Warning_Panel = warning = &Ui("Mode2Warning", false, chapterPanel);
}

void MenuScene::BuildEpisodes() {
    episodePanel = &Ui("EpisodePanel", false);
    episodes = &episodePanel->Add<game::EpisodeSelectionController>();
    menu->EpisodeSelectionPanel = episodePanel;
    const int counts[2] = {5, 10};
    for (int c = 0; c < 2; ++c) {
        EpisodeParts& parts = episodeParts[c];
        // Both chapters' groups start active, so the panel has to hide the one that was not
        // chosen.
        parts.group = &Ui("Chapter" + std::to_string(c) + "Episodes", true, episodePanel);
        episodes->Episodes.emplace_back(parts.group);
        for (int j = 0; j < counts[c]; ++j) {
            auto& button = ButtonAt("Episode" + std::to_string(j), parts.group);
            parts.buttons.push_back(&button);
            auto& lock = Ui("Lock", true, &button.object());
            // Only the first chapter gets markers. Each one is a child of its lock and is created
            // before the padlock, so it is the lock's first child.
            if (c == 0) parts.markers.push_back(&Ui("Marker", true, &lock));
            Ui("Padlock", true, &lock);
            parts.locks.push_back(&lock);
            auto& frame = Ui("StarFrame", true, &button.object());
            auto& row = Ui("Stars", true, &frame);
            // The stars start inactive, so an episode without a rating counts as zero.
            for (int s = 0; s < 3; ++s) Ui("Star" + std::to_string(s), false, &row);
            parts.starRows.push_back(&row);
            // Picks the controller's lists for this chapter; buttons, locks and star rows are
            // appended in step, so one index means the same episode in all three.
            auto& buttons = c == 0 ? episodes->Episode01Btns : episodes->Episode02Btns;
            auto& locks = c == 0 ? episodes->Episode01Locks : episodes->Episode02Locks;
            auto& stars = c == 0 ? episodes->Chapter01Stars : episodes->Chapter02Stars;
            buttons.emplace_back(&button);
            locks.emplace_back(&lock);
            stars.emplace_back(&row);
        }
    }
}

void MenuScene::BuildDaily() {
    dailyPanel = &Ui("DailyRewardPanel", false);
    daily = &dailyPanel->Add<game::DailyRewardController>();
    menu->DailyRewardPanel = dailyPanel;
    // Objects are named Day1 to Day7 while the lists count from 0. Both markers of a day start
    // visible, so the controller has to settle which one remains.
    for (int d = 0; d < 7; ++d) {
        auto& button = ButtonAt("Day" + std::to_string(d + 1), dailyPanel);
        dayButtons.push_back(&button);
        daily->DailyRewardBtns.emplace_back(&button);
        claimMarkers.push_back(&Ui("Claim", true, &button.object()));
        daily->Claim.emplace_back(claimMarkers.back());
        claimedMarkers.push_back(&Ui("Claimed", true, &button.object()));
        daily->Claimed.emplace_back(claimedMarkers.back());
    }
    daily->CongratulationsPanel = congratulations = &Ui("Congratulations", false, dailyPanel);
}

// The controller sits on an active holder and only the image below it starts hidden. The continue
// button and progress bar are children of that image, so they cannot be seen before it is shown.
void MenuScene::BuildLoading() {
    auto& holder = engine.CreateObject("LevelLoading");
    loading = &holder.Add<game::LoadingLevelController>();
    loading->LoadingImage = loadingImage = &Ui("LoadingImage", false, &holder);
    loading->TabToContinueBtn = continueButton = &Ui("TapToContinue", true, loadingImage);
    progressBar = &engine.CreateObject("Progress", loadingImage).Add<engine::Image>();
    loading->ProgressBar = progressBar;
}

}  // namespace menu_test
