#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "engine/core/Journal.h"
#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

namespace app {

// One line per event worth seeing while a game plays itself: scenes, levels started,
// checkpoints, kills, levels won with their stars and cash, levels lost; and a progress
// line every so often. What `./play` prints where there is no display.
class Commentary {
public:
    Commentary(engine::Engine& engine, std::ostream& out);
    ~Commentary();
    Commentary(const Commentary&) = delete;
    Commentary& operator=(const Commentary&) = delete;

    // Once a frame: the progress line when it is due.
    void AfterFrame();

private:
    void Hear(const engine::JournalEntry& entry);

    engine::Engine& engine_;
    std::ostream& out_;
    engine::Subscription listener_;
    double nextProgress_ = 30;
    int won_ = 0;
    int lost_ = 0;
    std::int64_t kills_ = 0;
};

}  // namespace app
