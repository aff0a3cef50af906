#pragma once

#include <glm/glm.hpp>

namespace desktop {

// Where the 16:9 game picture sits in a window of any shape: as large as fits, centred,
// with bars on the sides or above and below. Maps window points (pixels, origin top-left)
// to the 1280 x 720 reference canvas the UI is laid out in, and back.
struct Letterbox {
    float x = 0, y = 0;  // top-left corner of the picture in the window
    float width = 1280, height = 720;
    float scale = 1;  // window pixels per reference pixel

    static Letterbox Fit(float windowWidth, float windowHeight);

    glm::vec2 ToCanvas(glm::vec2 windowPoint) const;
    glm::vec2 ToWindow(glm::vec2 canvasPoint) const;
    // Inside the picture (not on a bar).
    bool Contains(glm::vec2 windowPoint) const;
    // The same box in another pixel grid of the window (the drawable on a high-density screen).
    Letterbox ScaledBy(float factor) const;
};

}  // namespace desktop
