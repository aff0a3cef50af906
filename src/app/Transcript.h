#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "engine/core/Journal.h"
#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

namespace app {

// Writes what happens in a run as JSON lines, one event a line, each stamped with its
// frame and game time (never the wall clock, so the same seed and inputs give the same
// file): scene changes, panels shown and hidden, profile writes, the game's own events
// (levels, kills, damage, ads, rewards) and the debug log. A write that fails (a full disk,
// a reader that quit) is noted, and Finish says so.
class Transcript {
public:
    Transcript(engine::Engine& engine, std::ostream& out);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    std::size_t lines() const { return lines_; }
    // Writes out what is buffered; empty when every line reached the file, else what went
    // wrong.
    std::string Finish();

private:
    void Check();

    void Write(const engine::JournalEntry& entry);

    engine::Engine& engine_;
    std::ostream& out_;
    engine::Subscription listener_;
    std::size_t lines_ = 0;
    std::string problem_;
};

}  // namespace app
