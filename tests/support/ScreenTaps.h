#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiInput.h"
#include "services/Services.h"
#include "services/core/AdScreen.h"

namespace test_support {

inline void Frames(engine::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Step(1.0f / 60);
}

// As a player would: an ad on the whole screen is watched to its end before the next tap.
inline void WatchAnyAd(engine::Engine& engine) {
    const services::AdScreen& screen = engine.System<services::Services>().adScreen();
    for (int i = 0; i < 60 * 20 && screen.IsFullScreenShowing(); ++i) engine.Step(1.0f / 60);
}

// A tap on the control at `path`; an ad's break overlay lies over the screen for a moment,
// so a covered or blocked tap is tried again once it has gone. Steps one frame after it.
inline engine::TapResult TapWhenFree(engine::Engine& engine, const std::string& path) {
    WatchAnyAd(engine);
    engine::TapResult result = engine.System<engine::UiInput>().TapPath(path);
    for (int i = 0; i < 80 && (result.outcome == engine::TapOutcome::Blocked || result.outcome == engine::TapOutcome::Covered);
         ++i) {
        Frames(engine, 0.25);
        WatchAnyAd(engine);
        result = engine.System<engine::UiInput>().TapPath(path);
    }
    engine.Step(1.0f / 60);
    return result;
}

}  // namespace test_support
