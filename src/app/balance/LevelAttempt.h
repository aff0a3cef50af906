#pragma once

#include <filesystem>
#include <string>

#include "app/balance/AttemptResult.h"
#include "engine/core/Journal.h"
#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

namespace app {

// One attempt at one level for the balance table, in a headless run of its own: it
// follows the run's journal (the player's damage and deaths, revives, the result) and
// ends the run at the level's first result, then writes what it came to as one JSON line.
class LevelAttempt {
public:
    LevelAttempt(engine::Engine& engine, AttemptResult start);
    ~LevelAttempt();
    LevelAttempt(const LevelAttempt&) = delete;
    LevelAttempt& operator=(const LevelAttempt&) = delete;

    // Call after each frame: the play time is read when the results begin.
    void AfterFrame();
    // The level has its result (won, or failed after the revive offer).
    bool finished() const { return result_.finished; }
    const AttemptResult& result() const { return result_; }
    // Writes the result line; an empty string, or why it could not be written.
    std::string Write(const std::filesystem::path& file) const;

private:
    void Hear(const engine::JournalEntry& entry);

    engine::Engine& engine_;
    AttemptResult result_;
    engine::Subscription listener_;
    std::string player_;  // the playing character's name, as its damage is recorded
    bool timed_ = false;
};

}  // namespace app
