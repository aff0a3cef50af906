#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class SceneObject;
class Text;
class Toggle;
template <typename P>
class PartFields;
}  // namespace engine

namespace game {

class LevelContext;

// The end of a level: completion with its stars, saved progress, count-up and cash, or
// failure with the better-gun hint; both ask for an interstitial. A level has one
// outcome. A part of the level (GameManager), which starts these sequences; its scene
// fields are set under the level's names.
class LevelResults {
public:
    // Cash per star, before the chapter multiplier.
    static constexpr std::int32_t kStarRewards[3] = {800, 100, 100};
    static constexpr float kSecondStarHealth = 200;
    // Seconds of game time before the banner, and the banners' own.
    static constexpr float kBannerDelay = 0.5f;
    static constexpr float kCompleteBannerSeconds = 3.0f;
    static constexpr float kFailBannerSeconds = 2.0f;

    // ---- scene fields ----
    engine::Ref<engine::SceneObject> MissionCompPanel;
    engine::Ref<engine::SceneObject> MissionFailPanel;
    engine::Ref<engine::SceneObject> MissionCompleteStartTag;
    engine::Ref<engine::SceneObject> MissionFailStartTag;
    std::vector<std::int32_t> LevelTimeForStar3;  // one per level: seconds within which the third star is earned
    std::vector<engine::Ref<engine::SceneObject>> Stars;
    std::vector<engine::Ref<engine::Toggle>> ObjectiveToggles;
    std::vector<engine::Ref<engine::Text>> RewardTexts;
    engine::Ref<engine::Text> TotalReward;
    engine::AudioClip MissionCompleteClip;
    engine::AudioClip MissionCompFailBGClip;
    engine::Ref<engine::SceneObject> GunWarningTextObj;

    explicit LevelResults(LevelContext& level) : level_(level) {}
    static void RegisterFields(engine::PartFields<LevelResults>& r);

    // False (with a warning) once the level already has its result.
    bool Begin(const char* what);
    bool started() const { return started_; }

    engine::Routine CompleteSequence();
    engine::Routine FailSequence();

private:
    // How the level was graded, once, as the completion banner shows.
    struct Grade {
        bool earned[3] = {true, false, false};  // the first star is for completing
        int multiplier = 1;                     // the second chapter pays double
        float playTime = 0;                     // what the time star was measured on
        int stars() const;
        std::int32_t Paid(int row) const;
        std::int32_t total() const;
    };

    Grade GradeLevel() const;
    engine::Routine ShowStarRow(const Grade& grade, int row);
    void SaveProgress(int starCount);
    void PayReward(std::int32_t total);
    engine::Routine CountUp(engine::Ref<engine::Text> text, std::int32_t amount);
    bool ShowsGunWarning() const;

    LevelContext& level_;
    bool started_ = false;
};

}  // namespace game
