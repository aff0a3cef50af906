#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/menu/RewardRequest.h"

namespace engine {
class Button;
}

namespace game {

// The episode panel of the chosen chapter: which episodes are open, the stars earned on
// each, a marker on the next one, one more episode for a watched video, and the start of
// a level through the loading screen. Rebuilt from the profile every time it is shown.
class EpisodeSelectionController : public engine::Behaviour {
public:
    static constexpr const char* kChapterScenes[2] = {"GameplayChapter01", "GameplayChapter02"};

    static constexpr engine::PerEngineRef<EpisodeSelectionController> instance{};

    std::vector<engine::Ref<engine::SceneObject>> Episodes;  // one group per chapter
    std::vector<engine::Ref<engine::Button>> Episode01Btns;
    std::vector<engine::Ref<engine::Button>> Episode02Btns;
    std::vector<engine::Ref<engine::SceneObject>> Episode01Locks;  // first child: the next-episode marker
    std::vector<engine::Ref<engine::SceneObject>> Episode02Locks;
    // Star rows: children are the star images, the parent is the frame of an open episode.
    std::vector<engine::Ref<engine::SceneObject>> Chapter01Stars;
    std::vector<engine::Ref<engine::SceneObject>> Chapter02Stars;

    void EpisodeSelect(int index);
    // The marker's button: asks for the video whose reward opens the next episode.
    void RequestRewardedEpisode();
    // The reward of that video, bound to the panel's reward event.
    void rewardepisode();

    bool rewardRequested() const { return reward_.pending(); }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    struct ChapterParts {
        const std::vector<engine::Ref<engine::Button>>& buttons;
        const std::vector<engine::Ref<engine::SceneObject>>& locks;
        const std::vector<engine::Ref<engine::SceneObject>>& stars;
        bool hasMarker;
    };
    ChapterParts Parts(int chapter) const;
    bool IsChapter(int chapter) const { return chapter == 0 || chapter == 1; }
    int EpisodeCount(int chapter) const;

    void Refresh();
    void RefreshEpisode(const ChapterParts& parts, int chapter, int episode, int open);
    void ShowStars(const engine::Ref<engine::SceneObject>& row, int stars);
    void AskForInterstitial();
    void ClickEffect();

    RewardRequest reward_;
    int rewardChapter_ = 0;
};

}  // namespace game
