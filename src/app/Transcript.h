#pragma once

#include <cstddef>
#include <ostream>

#include "engine/core/Journal.h"
#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

namespace app {

// Writes what happens in a run as JSON lines, one event a line, each stamped with its
// frame and game time (never the wall clock, so the same seed and inputs give the same
// file): scene changes, panels shown and hidden, profile writes, the game's own events
// (levels, kills, damage, ads, rewards) and the debug log.
class Transcript {
public:
    Transcript(engine::Engine& engine, std::ostream& out);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    std::size_t lines() const { return lines_; }

private:
    void Write(const engine::JournalEntry& entry);

    engine::Engine& engine_;
    std::ostream& out_;
    engine::Subscription listener_;
    std::size_t lines_ = 0;
};

}  // namespace app
