#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "app/window/Letterbox.h"
#include "engine/core/Rect.h"

struct ImDrawList;

namespace services {
class AdScreen;
struct AdScreenItem;
}  // namespace services

namespace desktop {

class FontSet;

// Draws what the local ad networks have on screen, above the game's own UI: a
// full-screen ad as a panel over the whole picture with its countdown and its close (or,
// for a rewarded ad, skip) button, and each banner in its place. Taps reach the ads
// before the game: a full-screen ad takes every tap, a banner the ones on it.
class AdScreenPainter {
public:
    void Paint(const services::AdScreen& screen, ImDrawList& list, const Letterbox& box, const FontSet& fonts,
               glm::vec2 screenPixels);
    // True when the ads took the tap (at a point on the reference canvas).
    bool Tap(services::AdScreen& screen, glm::vec2 canvasPoint) const;

    // Where things are on the reference canvas, for drawing and for taps.
    static engine::Rect CloseButton();
    static engine::Rect BannerRect(const services::AdScreenItem& banner, glm::vec2 screenPixels);

private:
    struct Target {
        int id;
        engine::Rect area;
        bool close;
    };
    std::vector<Target> targets_;  // as painted last; the later on top
    bool fullScreen_ = false;
};

}  // namespace desktop
