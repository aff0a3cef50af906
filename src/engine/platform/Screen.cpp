/*
 * Holds the screen's state and counts its effective changes. The size and density setters refuse
 * bad values with a warning; all setters skip the count when nothing visible changes. The safe
 * area is stored as given and clamped on each read, so it fits whatever size the screen has at
 * that moment.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Clamps edges, not sizes: x -20 with width 100 becomes x 0 with width 80. Starting the second
// clamp at x0 keeps the width from going negative, so an area wholly outside shrinks to zero.
Rect ClampInto(const Rect& area, float width, float height) {
    const float x0 = std::clamp(area.x, 0.0f, width);
    const float y0 = std::clamp(area.y, 0.0f, height);
    const float x1 = std::clamp(area.x + area.width, x0, width);
    const float y1 = std::clamp(area.y + area.height, y0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Screen::Screen(Engine& engine) : engine_(engine) {}

ScreenOrientation Screen::orientation() const {
    if (orientation_ != ScreenOrientation::Automatic) return orientation_;
    // A square screen counts as landscape.
    return width_ >= height_ ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

Rect Screen::safeArea() const {
    if (!safeAreaSet_) return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    return ClampInto(safeArea_, static_cast<float>(width_), static_cast<float>(height_));
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine_.log().Warning("Screen: refused resolution " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Changed();
}

void Screen::SetDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) {
        engine_.log().Warning("Screen: refused dpi " + std::to_string(dpi));
        return;
    }
    if (dpi == dpi_) return;
    dpi_ = dpi;
    Changed();
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    Changed();
}

void Screen::SetSafeArea(const Rect& area) {
    // NaN needs the finite test, since it would pass the comparisons with zero.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) || !std::isfinite(area.height) ||
        area.width < 0 || area.height < 0) {
        engine_.log().Warning("Screen: refused a safe area that is not a rectangle");
        return;
    }
    // Compares the clamped areas, so storing 2000 x 2000 at the origin over a whole 1280 x 720
    // screen counts no change.
    const Rect before = safeArea();
    safeAreaSet_ = true;
    safeArea_ = area;
    if (safeArea() != before) Changed();
}

void Screen::ResetSafeArea() {
    const Rect before = safeArea();
    safeAreaSet_ = false;
    if (safeArea() != before) Changed();
}

}  // namespace engine
