#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Subscription.h"
#include "engine/util/Random.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace kit {
class InputSource;
}

namespace app {

class InputRecording;
class LevelPilot;
struct PilotSkill;

// A player for headless runs and for watching in the window: it looks at what is on
// screen and answers it as a person would, only through taps on buttons (by their
// on-screen rectangle, as a click) and the character's inputs (LevelPilot): consent,
// the daily reward, the chapters and the first open episode not yet won, the level, the
// revive offer (watched or declined by a seeded choice), "next", and on until every
// episode of the chapters it plays is won: after the last episode of a chapter it goes
// back to the chapter panel for the next one, once the panel opens it. A chapter won
// before the run is seen as won on its episode list. Ads on the whole screen are watched
// to their end.
class Autoplay {
public:
    // Plays chapters `firstChapter` to `lastChapter` (1 or 2): 1 to 1 stops once chapter 1
    // is won, 1 to 2 goes on through chapter 2, and 2 to 2 (a run started straight in
    // chapter 2) stops once chapter 2 is won.
    Autoplay(engine::Engine& engine, std::uint64_t seed, int firstChapter = 1, int lastChapter = 2);
    ~Autoplay();

    // Plays with these hands and habits from the next level on (expert until told).
    void UseSkill(const PilotSkill& skill);
    // For the first `seconds` of every level the bot only walks, letting the enemies bring
    // it down, so that the revive offer and the failed panel are played too.
    void HoldFireAtLevelStart(double seconds) { holdFireSeconds_ = seconds; }
    // Every tap and every input of the character is written to the recording as well.
    void RecordInto(InputRecording& recording);
    // Looks and acts; call before each frame.
    void BeforeFrame();
    // Every episode of the chapters it plays won.
    bool finished() const;

    int levelsWon() const { return levelsWon_; }
    int levelsLost() const { return levelsLost_; }
    int revivesWatched() const { return revivesWatched_; }
    int revivesDeclined() const { return revivesDeclined_; }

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
    bool ResultsSettled();
    void RestockAmmo();
    void Wait(double seconds);
    void LearnEpisodeCount(int chapter, const std::string& list);
    int FirstOpenEpisode(int chapter) const;  // 1-based; 0 when every open one is won
    bool ChapterDone(int chapter) const;

    engine::Engine& engine_;
    int firstChapter_;
    int lastChapter_;
    engine::Random random_;
    std::uint64_t seed_;
    std::shared_ptr<LevelPilot> pilot_;
    std::shared_ptr<kit::InputSource> hands_;  // the pilot, or the pilot as recorded
    InputRecording* recording_ = nullptr;
    double busyUntil_ = 0;                  // real time: a tap takes effect before the next one
    std::array<int, 2> levelCounts_{0, 0};  // learnt from each chapter's episode list or scene
    const engine::SceneObject* reviveDecidedFor_ = nullptr;
    bool watchRevive_ = false;
    double resultsSeenAt_ = -1;  // real time the results' figure last changed
    std::string resultsShown_;
    bool levelOpen_ = false;  // started, no result yet
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    int revivesWatched_ = 0;
    int revivesDeclined_ = 0;
    double holdFireSeconds_ = 0;
    engine::Subscription listener_;
};

}  // namespace app
