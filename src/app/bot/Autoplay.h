#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/util/Random.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

class LevelPilot;

// A player for headless runs and for watching in the window: it looks at what is on
// screen and answers it as a person would, only through taps on buttons (by their
// on-screen rectangle, as a click) and the character's inputs (LevelPilot): consent,
// the daily reward, the chapters and the first open episode not yet won, the level, the
// revive offer (watched or declined by a seeded choice), "next", and on until every
// episode of both chapters is won. Ads on the whole screen are watched to their end.
class Autoplay {
public:
    Autoplay(engine::Engine& engine, std::uint64_t seed);
    ~Autoplay();

    // Looks and acts; call before each frame.
    void BeforeFrame();
    // Every episode of both chapters won.
    bool finished() const;

    int levelsWon() const { return levelsWon_; }
    int levelsLost() const { return levelsLost_; }

private:
    bool Shown(const std::string& path) const;
    bool Tap(const std::string& path);
    bool TapIfShown(const std::string& path);
    bool AdOnScreen() const;
    void MenuStep();
    void PickChapter();
    void PickEpisode();
    void ClaimDailyReward();
    void LevelStep();
    void Wait(double seconds);
    int FirstOpenEpisode(int chapter) const;  // 1-based; 0 when every open one is won
    bool ChapterDone(int chapter) const;

    engine::Engine& engine_;
    engine::Random random_;
    std::shared_ptr<LevelPilot> pilot_;
    const engine::SceneObject* piloted_ = nullptr;
    double busyUntil_ = 0;  // real time: a tap takes effect before the next one
    std::array<int, 2> levelCounts_{0, 0};  // learnt on entering each chapter's scene
    const engine::SceneObject* reviveDecidedFor_ = nullptr;
    bool watchRevive_ = false;
    double resultsSeenAt_ = -1;
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    std::size_t listener_ = 0;
};

}  // namespace app
