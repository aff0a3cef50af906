/*
 * Drives the main menu scene: which panel is up, the sound and music switches, the cash labels,
 * web pages, interstitials and the analytics of menu buttons. Activation gathers what the handlers
 * need, then opens either home or, after gameplay, the episode list. Buttons arrive as names or
 * direct calls, and panels are switched through Show, with HomeShown and HomeHidden keeping the
 * home panel and its character model together. Two values, panel_no and fromGameplay, are looked
 * up through the engine rather than held here. Other panels reach the click sound and the cash
 * labels through `instance`.
 */
#include "game/profile/CashEvents.h"
#include "game/menu/MainMenuController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MyRemoteConfig.h"
#include "game/ads/StoreLinks.h"
#include "game/menu/DailyRewardSchedule.h"
#include "game/menu/PanelParts.h"
#include "game/profile/PlayerProfile.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/remote/RemoteConfig.h"

namespace game {

using panel_parts::Show;
using panel_parts::Shown;

// A new profile object over the settings on each call. The toggles and AddCurrency write through
// one and read through the next, so they count on writes being visible at once.
PlayerProfile MainMenuController::profile() const { return PlayerProfile(settings()); }

// ---------------------------------------------------------------- entry

void MainMenuController::OnActivate() {
    // Time scale and panel_no are not this component's own, so values left from earlier are reset
    // on entry.
    time().SetScale(1);
    panel_no(engine()) = 1;
    // Set before any panel is shown below, since panels call back through `instance` for clicks
    // and cash.
    instance = this;
    if (MyRemoteConfig::instance) MyRemoteConfig::instance->FetchRemote();
    // Must come before CheckToggleMusic, which plays or stops the first source gathered here and
    // does nothing without it.
    CollectAudioSources();
    TakeMissingAddresses();
    UpdateCashTexts();
    CheckToggleSound();
    CheckToggleMusic();
    // Shown independently of the choice below, so it can appear together with home or the episode
    // list.
    if (DailyRewardDue()) Show(DailyRewardPanel, true);
    panel_parts::ShowOnly(MainMenuPlayers, profile().SelectedPlayer());
    if (fromGameplay(engine())) {
        // Also takes away the character model that was shown just above.
        HomeHidden();
        Show(EpisodeSelectionPanel, true);
        // Lowered once used; otherwise the next entry would open the episode list again instead of
        // home.
        fromGameplay(engine()) = false;
    } else {
        Show(MainMenuPanel, true);
    }
}

void MainMenuController::CollectAudioSources() {
    // Activation can happen more than once, and without this the list would collect the same
    // sources again. Order matters: index 0 is the music, index 1 the effects.
    thisSources.clear();
    for (engine::AudioSource* source : object().GetAll<engine::AudioSource>()) thisSources.emplace_back(source);
    if (thisSources.size() < 2) log().Warning(object().path() + ": MainMenuController wants two audio sources (music, effects)");
}

void MainMenuController::TakeMissingAddresses() {
    // The shared links are fetched only when at least one address is empty.
    if (!MoreGamesURL.empty() && !RateUsURL.empty() && !PrivacyPolicyURL.empty()) return;
    std::string error;
    const std::shared_ptr<const StoreLinks> links = StoreLinks::Get(error);
    if (!links) {
        log().Error("MainMenuController: no web addresses for the menu's links: " + error);
        return;
    }
    // Filled one by one, so an address already set on the component wins over the shared one.
    if (MoreGamesURL.empty()) MoreGamesURL = links->moreGames;
    if (RateUsURL.empty()) RateUsURL = links->rate;
    if (PrivacyPolicyURL.empty()) PrivacyPolicyURL = links->privacyPolicy;
}

bool MainMenuController::DailyRewardDue() {
    const DailyRewardSchedule::Reading reading = DailyRewardSchedule::Read(profile(), engine().clock());
    // The reading's two times are kept as well as its verdict. With no earlier claim both hold the
    // same moment.
    currentDate = reading.now;
    oldDate = reading.last;
    // An unreadable claim time is only reported; the reading already counts the reward as due.
    if (reading.problem) log().Warning("MainMenuController: " + *reading.problem);
    return reading.due;
}

// ---------------------------------------------------------------- panels

void MainMenuController::HomeShown() {
    Show(MainMenuPanel, true);
    // The selection is read afresh, so a character chosen on the player panel is the one that
    // appears on return.
    panel_parts::ShowOnly(MainMenuPlayers, profile().SelectedPlayer());
}

void MainMenuController::HomeHidden() {
    Show(MainMenuPanel, false);
    panel_parts::ShowAll(MainMenuPlayers, false);
}

void MainMenuController::OpenPanel(const engine::Ref<engine::SceneObject>& panel) {
    Show(panel, true);
    HomeHidden();
}

bool MainMenuController::AnyPanelShown() const {
    // The store's sub-panels, the daily reward and the loading screen are not in this list, so
    // they do not count as a panel being shown.
    for (const auto* panel : {&MainMenuPanel, &GunsSelectionPanel, &ChapterSelectionPanel, &EpisodeSelectionPanel,
                              &PlayerSelectionPanel, &SettingsPanel, &StorePanel, &ExitPanel}) {
        if (Shown(*panel)) return true;
    }
    return false;
}

void MainMenuController::ShowHomeUnlessPanelShown() {
    if (!AnyPanelShown()) HomeShown();
}

// The button's name picks the action; a name that matches nothing only clicks.
void MainMenuController::MainMenuBtnAction(const std::string& name) {
    ClickEffect();
    if (name == "player") {
        OpenPanel(PlayerSelectionPanel);
    } else if (name == "guns") {
        OpenPanel(GunsSelectionPanel);
    } else if (name == "chapter") {
        OpenPanel(ChapterSelectionPanel);
        // Asked for without a remote switch, unlike ExitScreen and TestScreen.
        AskForInterstitial();
        LogEvent("start_btn_click", "start_button");
    } else if (name == "settings") {
        OpenPanel(SettingsPanel);
    } else if (name == "exit") {
        HomeHidden();
        Show(ExitPanel, true);
    } else if (name == "store") {
        // Opened from home: its close control must come back here, not to wherever an
        // earlier overlay was opened from.
        panel_no(engine()) = 1;
        HomeHidden();
        Show(StorePanel, true);
    } else if (name == "more") {
        OpenPage(MoreGamesURL, "more games");
    } else if (name == "rate") {
        OpenPage(RateUsURL, "rate us");
    } else if (name == "policy") {
        OpenPage(PrivacyPolicyURL, "privacy policy");
    }
}

void MainMenuController::ExitBtnAction(const std::string& name) {
    ClickEffect();
    if (name == "yes") {
        engine().System<engine::Platform>().Quit();
    } else if (name == "no") {
        Show(ExitPanel, false);
        HomeShown();
    }
}

void MainMenuController::GunSelectionBtnAction(const std::string& name) {
    ClickEffect();
    if (name != "start") return;
    Show(GunsSelectionPanel, false);
    Show(ChapterSelectionPanel, true);
}

void MainMenuController::PlayerSelectionBtnAction(const std::string& name) {
    ClickEffect();
    if (name != "start") return;
    Show(PlayerSelectionPanel, false);
    Show(ChapterSelectionPanel, true);
}

void MainMenuController::ChapterSelectionBtnAction(const std::string& name) {
    ClickEffect();
    if (name != "chapter") return;
    Show(ChapterSelectionPanel, false);
    Show(EpisodeSelectionPanel, true);
    LogEvent("mode selection", "mode_select");
}

void MainMenuController::StorePaneltnAction(const std::string& name) {
    ClickEffect();
    if (name == "cash") {
        // The store panel is not hidden here; BackBtnAction closes the sub-panels first and leaves
        // the store for the next press.
        Show(CashSubPanel, true);
    } else if (name == "ammo") {
        Show(AmmoSubPanel, true);
    } else if (name == "health") {
        Show(HealthSubPanel, true);
    } else if (name == "grenade") {
        Show(GrenadesSubPanel, true);
    }
}

// One step back per press: each check sees what the checks before it left.
void MainMenuController::BackBtnAction() {
    ClickEffect();
    // Has to be the first check. Later ones bring home back, and if this ran after them, a press
    // on the settings panel would go on to the exit question.
    if (Shown(MainMenuPanel)) {
        HomeHidden();
        Show(ExitPanel, true);
    }
    if (Shown(PlayerSelectionPanel)) {
        Show(PlayerSelectionPanel, false);
        HomeShown();
    }
    if (Shown(GunsSelectionPanel)) {
        Show(GunsSelectionPanel, false);
        HomeShown();
    }
    if (Shown(ChapterSelectionPanel)) {
        Show(ChapterSelectionPanel, false);
        HomeShown();
    }
    // Stands after the chapter check on purpose. From the episode list this press shows the
    // chapters and stops; in the other order the chapter check would then see them shown and go
    // straight on to home.
    if (Shown(EpisodeSelectionPanel)) {
        Show(ChapterSelectionPanel, true);
        Show(EpisodeSelectionPanel, false);
    }
    if (Shown(SettingsPanel)) {
        Show(SettingsPanel, false);
        HomeShown();
    }
    if (Shown(GrenadesSubPanel) || Shown(CashSubPanel) || Shown(HealthSubPanel) || Shown(AmmoSubPanel)) {
        Show(StorePanel, true);
        for (const auto* sub : {&GrenadesSubPanel, &CashSubPanel, &HealthSubPanel, &AmmoSubPanel}) Show(*sub, false);
        // The store is now shown, so without this return the check below would close it in the
        // same press.
        return;
    }
    if (Shown(StorePanel)) {
        Show(StorePanel, false);
        HomeShown();
    }
}

void MainMenuController::Open_Store_New_Panel() {
    // The order is the meaning of panel_no, and Close_Store_New_Panel repeats it. A panel added or
    // moved in one list must change in both, along with the limit of 5.
    const engine::Ref<engine::SceneObject>* panels[] = {&MainMenuPanel, &GunsSelectionPanel, &PlayerSelectionPanel,
                                                        &ChapterSelectionPanel, &EpisodeSelectionPanel};
    for (int i = 0; i < 5; ++i) {
        if (!Shown(*panels[i])) continue;
        // Stored one-based: the guns panel is at index 1 and is remembered as 2. The loop does not
        // stop at a match, so with several panels shown the last one is remembered.
        panel_no(engine()) = i + 1;
        Show(StorePanel, true);
        Show(*panels[i], false);  // from home the character model stays
    }
}

void MainMenuController::Close_Store_New_Panel() {
    const engine::Ref<engine::SceneObject>* panels[] = {&MainMenuPanel, &GunsSelectionPanel, &PlayerSelectionPanel,
                                                        &ChapterSelectionPanel, &EpisodeSelectionPanel};
    // Guards the index below; a number outside 1 to 5 leaves everything as it is, the store
    // included.
    if (panel_no(engine()) < 1 || panel_no(engine()) > 5) return;
    Show(StorePanel, false);
    if (panel_no(engine()) == 1) {
        HomeShown();  // the store button hid the model; the overlay left it, which this keeps
    } else {
        // Back to a zero-based index: 2 reopens panels[1], the guns panel.
        Show(*panels[panel_no(engine()) - 1], true);
    }
}

// ---------------------------------------------------------------- sound, music and cash

void MainMenuController::SoundToggleFunction() {
    PlayerProfile p = profile();
    // Anything other than 1 counts as off here, so the first press on an odd value turns the sound
    // on.
    p.SetSound(p.Sound() == 1 ? 0 : 1);
    CheckToggleSound();
    ClickEffect();  // after the flip: switching off is silent, switching on clicks
}

void MainMenuController::MusicToggleFunction() {
    PlayerProfile p = profile();
    p.SetMusic(p.Music() == 1 ? 0 : 1);
    CheckToggleMusic();
    // Depends on the sound setting, not the music one, so it clicks in both directions while sound
    // is on.
    ClickEffect();
}

void MainMenuController::CheckToggleSound() {
    const bool on = profile().SoundOn();
    // Element 0 is shown while the setting is off and element 1 while it is on; the music toggle
    // follows the same order.
    Show(panel_parts::At(SoundToggle, 0), !on);
    Show(panel_parts::At(SoundToggle, 1), on);
}

void MainMenuController::CheckToggleMusic() {
    const bool on = profile().MusicOn();
    Show(panel_parts::At(MusicToggle, 0), !on);
    Show(panel_parts::At(MusicToggle, 1), on);
    engine::AudioSource* music = Source(0);
    // The toggle is already up to date at this point, so a missing source costs the music but not
    // the display.
    if (!music) return;
    if (on) {
        music->Play();
    } else {
        music->Stop();
    }
}

void MainMenuController::ClickEffect() {
    engine::AudioSource* effects = Source(1);
    // A missing clip or a missing effects source makes the click silent, not an error.
    if (Click && effects && profile().SoundOn()) effects->PlayOnce(Click);
}

void MainMenuController::UpdateCashTexts() {
    const std::string cash = std::to_string(profile().TotalCash());
    for (const auto& label : TotalCashTexts) {
        if (label) label->text = cash;
    }
}

void MainMenuController::AddCurrency() {
    const std::int32_t before = profile().TotalCash();
    profile().AddCash(kAddedCurrency);
    // Credits the measured change in the balance rather than kAddedCurrency, so the record agrees
    // with the profile even if less was added. The subtraction is done in 64 bits.
    RecordCredit(engine(), std::int64_t{profile().TotalCash()} - before, "added");
}

// ---------------------------------------------------------------- overlays, ads and links

void MainMenuController::CalledLoading() { StartRoutine(LoadingRoutine()); }

engine::Routine MainMenuController::LoadingRoutine() {
    Show(loadingScreen, true);
    // The routine is suspended here while the menu keeps running; the screen is hidden when it
    // resumes.
    co_await engine::WaitSeconds(kLoadingSeconds);
    Show(loadingScreen, false);
}

void MainMenuController::ExitScreen() { RemoteGatedInterstitial(remote_keys::Exit_inter_ad_active_fps_shooting_qx); }

// Uses the same remote switch as EpisodeSelect, so turning it off silences both places.
void MainMenuController::TestScreen() { RemoteGatedInterstitial(remote_keys::Select_episode_inter_ad_active_fps_shooting_qx); }

void MainMenuController::MenuInterstitial() { AskForInterstitial(); }

void MainMenuController::RemoteGatedInterstitial(std::string_view remoteSwitch) {
    // With the switch off the call ends here, before the ads manager is consulted.
    if (!engine().System<services::Services>().remoteConfig().GetValue(remoteSwitch).AsBool()) return;
    log().Debug("Remote Ads");
    AskForInterstitial();
}

void MainMenuController::AskForInterstitial() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstialAds();
}

void MainMenuController::OpenPage(const std::string& url, std::string_view what) {
    // Reached when neither the component nor the shared links supplied an address.
    if (url.empty()) {
        log().Error("MainMenuController: no address for the " + std::string(what) + " page");
        return;
    }
    engine().System<engine::Platform>().OpenUrl(url);
}

void MainMenuController::LogEvent(std::string_view name, std::string_view value) {
    // The parameter name is fixed as "home"; only the event name and the value differ between
    // buttons.
    engine().System<services::Services>().analytics().Record(name, "home", value);
}

engine::AudioSource* MainMenuController::Source(std::size_t index) const {
    // Null past the end: with a single source the music still plays while Source(1) is null and
    // clicks stay silent.
    return index < thisSources.size() ? thisSources[index].get() : nullptr;
}

}  // namespace game

// The audio sources are not registered as a field, because activation gathers them from the object
// itself.
SC_REGISTER_COMPONENT(game::MainMenuController, "MainMenuController") {
    SC_FIELD(MainMenuPanel);
    SC_FIELD(GunsSelectionPanel);
    SC_FIELD(ChapterSelectionPanel);
    SC_FIELD(EpisodeSelectionPanel);
    SC_FIELD(PlayerSelectionPanel);
    SC_FIELD(SettingsPanel);
    SC_FIELD(StorePanel);
    SC_FIELD(ExitPanel);
    SC_FIELD(CashSubPanel);
    SC_FIELD(AmmoSubPanel);
    SC_FIELD(HealthSubPanel);
    SC_FIELD(GrenadesSubPanel);
    SC_FIELD(DailyRewardPanel);
    SC_FIELD(loadingScreen);
    SC_FIELD(MainMenuPlayers);
    SC_FIELD(MusicToggle);
    SC_FIELD(SoundToggle);
    // The three addresses may be left empty; TakeMissingAddresses then fills them in on
    // activation.
    SC_FIELD(MoreGamesURL);
    SC_FIELD(RateUsURL);
    SC_FIELD(PrivacyPolicyURL);
    SC_FIELD(Click);
    SC_FIELD(TotalCashTexts);

    SC_METHOD(MainMenuBtnAction);
    SC_METHOD(ExitBtnAction);
    SC_METHOD(GunSelectionBtnAction);
    SC_METHOD(PlayerSelectionBtnAction);
    SC_METHOD(ChapterSelectionBtnAction);
    SC_METHOD(StorePaneltnAction);
    SC_METHOD(BackBtnAction);
    SC_METHOD(Open_Store_New_Panel);
    SC_METHOD(Close_Store_New_Panel);
    SC_METHOD(SoundToggleFunction);
    SC_METHOD(MusicToggleFunction);
    SC_METHOD(ClickEffect);
    SC_METHOD(UpdateCashTexts);
    SC_METHOD(CheckToggleSound);
    SC_METHOD(CheckToggleMusic);
    SC_METHOD(AddCurrency);
    SC_METHOD(CalledLoading);
    SC_METHOD(ExitScreen);
    SC_METHOD(TestScreen);
    SC_METHOD(MenuInterstitial);
    SC_METHOD(ShowHomeUnlessPanelShown);
}
