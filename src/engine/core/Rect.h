#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in reference-canvas pixels (1280 x 720). The origin is the
// top-left corner of the canvas and y grows downwards, as mouse and screen coordinates do,
// so a window converts a click by scaling alone.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return !(width > 0 && height > 0); }

    // Edges are inclusive so that a tap on a shared border still lands on something;
    // the later element wins there, as it is drawn on top.
    bool Contains(glm::vec2 p) const { return !empty() && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The size every screen-space canvas is laid out in.
inline constexpr glm::vec2 kReferenceCanvasSize{1280.0f, 720.0f};

}  // namespace engine
