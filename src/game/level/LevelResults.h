#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class Text;
}

namespace game {

class GameManager;

// The end of a level: completion with its stars, saved progress, count-up and cash, or
// failure with the better-gun hint; both ask for an interstitial. A level has one
// outcome. Part of GameManager, which owns the panels and starts these sequences.
class LevelResults {
public:
    // Cash per star, before the chapter multiplier.
    static constexpr std::int32_t kStarRewards[3] = {800, 100, 100};
    static constexpr float kSecondStarHealth = 200;

    explicit LevelResults(GameManager& level) : level_(level) {}

    // False (with a warning) once the level already has its result.
    bool Begin(const char* what);
    bool started() const { return started_; }

    engine::Routine CompleteSequence();
    engine::Routine FailSequence();

    // Asks the ads facade for an interstitial; also the pause panel's.
    void AskForInterstitial();

private:
    void PlayResultMusic();
    int EarnedStars(bool& second, bool& third) const;
    void SaveProgress(int starCount);
    void PayReward(std::int32_t total);
    engine::Routine CountUp(engine::Ref<engine::Text> text, std::int32_t amount);
    bool ShowsGunWarning() const;

    GameManager& level_;
    bool started_ = false;
};

}  // namespace game
