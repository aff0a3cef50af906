#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Journal.h"
#include "engine/core/Subscription.h"

namespace engine {
class Engine;
}

namespace app {

// Tells when a played game stops getting anywhere: no scene change, level start,
// checkpoint, kill or level result for a stretch of the game's unscaled time (menus and
// frozen objective texts count; a stuck bot, a level that cannot be won or a screen
// nothing answers do not). It names what happened last, so the reason can be read.
class HangWatch {
public:
    HangWatch(engine::Engine& engine, double seconds);
    ~HangWatch();
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    // Empty while the game moves on; else why it is taken for hung.
    std::string Hung() const;

private:
    void Hear(const engine::JournalEntry& entry);

    engine::Engine& engine_;
    double seconds_;
    engine::Subscription listener_;
    double lastProgress_ = 0;
    std::string lastEvent_ = "the start";
    std::string scene_;
};

}  // namespace app
