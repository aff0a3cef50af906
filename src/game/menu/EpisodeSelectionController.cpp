/*
 * Shows the chosen chapter's episodes from the profile and starts the one that is tapped.
 * Activation leads to Refresh, which picks the chapter's lists through Parts and sets up one
 * episode at a time. A tap goes through EpisodeSelect, which stores the level number, asks the
 * loading screen for the chapter's scene and then deals with the ad and the analytics. The video
 * offer has two halves joined by reward_ and rewardChapter_: RequestRewardedEpisode asks, and
 * rewardepisode later raises the unlocked count and refreshes.
 */
#include "game/menu/EpisodeSelectionController.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MyRemoteConfig.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/PanelParts.h"
#include "game/profile/PlayerProfile.h"
#include "game/startup/LoadingLevelController.h"
#include "services/Services.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/remote/RemoteConfig.h"

namespace game {

using panel_parts::At;
using panel_parts::Show;

void EpisodeSelectionController::OnCreate() { instance = this; }

void EpisodeSelectionController::OnActivate() { Refresh(); }

// A video asked for on this panel pays only while the panel is there to show it.
void EpisodeSelectionController::OnDeactivate() { reward_.Forget(); }

// The result holds references to this panel's own lists, so nothing is copied. Any chapter other
// than 0 gets the second set, which is why callers check IsChapter first.
EpisodeSelectionController::ChapterParts EpisodeSelectionController::Parts(int chapter) const {
    if (chapter == 0) return {Episode01Btns, Episode01Locks, Chapter01Stars, true};
    return {Episode02Btns, Episode02Locks, Chapter02Stars, false};
}

// The button list decides how many episodes a chapter has; lock and star lists of another length
// are tolerated by the null checks in RefreshEpisode.
int EpisodeSelectionController::EpisodeCount(int chapter) const {
    return IsChapter(chapter) ? static_cast<int>(Parts(chapter).buttons.size()) : 0;
}

// ---------------------------------------------------------------- refresh

void EpisodeSelectionController::Refresh() {
    // All groups go off before the chapter is checked, so an unknown chapter leaves no stale list
    // on screen.
    panel_parts::ShowAll(Episodes, false);
    PlayerProfile profile(settings());
    const int chapter = profile.Chapter();
    if (!IsChapter(chapter)) {
        log().Warning(object().path() + ": no episode list for chapter " + std::to_string(chapter));
        return;
    }
    Show(At(Episodes, chapter), true);
    const ChapterParts parts = Parts(chapter);
    for (int j = 0; j < EpisodeCount(chapter); ++j) RefreshEpisode(parts, chapter, j, profile.LevelsUnlocked(chapter));
}

// `open` is a count while `episode` is zero-based. With open = 3, episodes 0, 1 and 2 are open,
// and episode 3 is locked but carries the marker.
void EpisodeSelectionController::RefreshEpisode(const ChapterParts& parts, int chapter, int episode, int open) {
    engine::SceneObject* row = At(parts.stars, episode);
    // The star row's parent is the frame, so an episode without a star row has no frame to switch
    // either.
    engine::SceneObject* frame = row ? row->parent() : nullptr;
    engine::SceneObject* lock = At(parts.locks, episode);
    engine::Button* button = At(parts.buttons, episode);
    const bool isOpen = episode < open;
    if (frame) frame->Activate(isOpen);
    if (lock) lock->Activate(!isOpen);
    if (button) button->interactable = isOpen;
    if (isOpen) {
        ShowStars(row, PlayerProfile(settings()).Stars(episode, chapter));
    } else if (parts.hasMarker && lock && lock->childCount() > 0) {
        // Equality picks only the first locked episode; later locks get their marker switched off,
        // which also clears one left from an earlier refresh.
        lock->child(0).Activate(episode == open);
    }
}

// Stars past the count are left alone: a level's best only grows.
void EpisodeSelectionController::ShowStars(const engine::Ref<engine::SceneObject>& row, int stars) {
    if (!row) return;
    // Bounded by the images present: 3 stars on a row of two children light both and stop.
    for (int s = 0; s < stars && static_cast<std::size_t>(s) < row->childCount(); ++s)
        row->child(static_cast<std::size_t>(s)).Activate(true);
}

// ---------------------------------------------------------------- start a level

void EpisodeSelectionController::EpisodeSelect(int index) {
    ClickEffect();
    PlayerProfile profile(settings());
    const int chapter = profile.Chapter();
    // Only an open episode starts: the locked buttons refuse taps, and a call from
    // elsewhere must not skip the chapter's order either.
    if (IsChapter(chapter) && (index < 0 || index >= EpisodeCount(chapter) || index >= profile.LevelsUnlocked(chapter))) {
        log().Warning("EpisodeSelectionController: episode " + std::to_string(index) + " of chapter " + std::to_string(chapter) +
                      " is not open");
        return;
    }
    // Stored before the load is requested, so the profile already names the level when the loading
    // screen takes over.
    profile.SetLevelNo(index);
    if (IsChapter(chapter)) {
        if (LoadingLevelController* loading = LoadingLevelController::instance.get()) {
            loading->LoadLevel(kChapterScenes[chapter]);
        } else {
            log().Error("EpisodeSelectionController: no loading screen in this scene; the level cannot start");
        }
    }
    services::Services& services = engine().System<services::Services>();
    if (services.remoteConfig().GetValue(remote_keys::Select_episode_inter_ad_active_fps_shooting_qx).AsBool()) {
        log().Debug("Remote Ads");
        AskForInterstitial();
    }
    services.analytics().Record("level selection", "level no.", std::int64_t{index});
}

// ---------------------------------------------------------------- rewarded unlock

void EpisodeSelectionController::RequestRewardedEpisode() {
    ClickEffect();
    const int chapter = PlayerProfile(settings()).Chapter();
    // No video is asked for when its reward could open nothing, as with 10 of 10 episodes
    // unlocked.
    if (!IsChapter(chapter) || PlayerProfile(settings()).LevelsUnlocked(chapter) >= EpisodeCount(chapter)) {
        log().Warning("EpisodeSelectionController: no episode left to open for a video");
        return;
    }
    // The chapter is noted only when the request is accepted, and the reward goes to that chapter
    // even if the profile's choice has changed by then.
    if (reward_.Ask(log(), "to open an episode")) rewardChapter_ = chapter;
}

void EpisodeSelectionController::rewardepisode() {
    if (!reward_.Take(log(), "opened for the episode panel")) return;
    PlayerProfile profile(settings());
    const int open = profile.LevelsUnlocked(rewardChapter_);
    // Checked again because the count may have grown between the request and the reward.
    if (open >= EpisodeCount(rewardChapter_)) {
        log().Warning("EpisodeSelectionController: every episode of chapter " + std::to_string(rewardChapter_) +
                      " is already open");
    } else {
        // Raising the count by one opens exactly the marked episode: from 3 to 4 opens index 3.
        settings().Commit(engine::SettingsStore::Batch().SetInt(keys::LevelsUnlocked(rewardChapter_), open + 1));
    }
    Refresh();
}

void EpisodeSelectionController::AskForInterstitial() {
    // Without an ads manager the request is dropped and the caller carries on.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstialAds();
}

void EpisodeSelectionController::ClickEffect() {
    if (MainMenuController* menu = MainMenuController::instance.get()) menu->ClickEffect();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::EpisodeSelectionController, "EpisodeSelectionController") {
    SC_FIELD(Episodes);
    SC_FIELD(Episode01Btns);
    SC_FIELD(Episode02Btns);
    SC_FIELD(Episode01Locks);
    SC_FIELD(Episode02Locks);
    SC_FIELD(Chapter01Stars);
    SC_FIELD(Chapter02Stars);
    SC_METHOD(EpisodeSelect);
    SC_METHOD(RequestRewardedEpisode);
    SC_METHOD(rewardepisode);
}
