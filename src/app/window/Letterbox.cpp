/*
 * Scales the reference canvas evenly into a window and converts points between the two, using the
 * offset and scale that Fit computes.
 */
#include "app/window/Letterbox.h"

#include <algorithm>

#include "engine/core/Rect.h"

namespace desktop {

Letterbox Letterbox::Fit(float windowWidth, float windowHeight) {
    const glm::vec2 reference = engine::kReferenceCanvasSize;
    Letterbox box;
    // Written as a negation so that NaN also ends in the empty box.
    if (!(windowWidth > 0 && windowHeight > 0)) {
        box.width = box.height = box.scale = 0;
        return box;
    }
    // The tighter side decides: 1600 x 720 gives min(1.25, 1) = 1, so bars of 160 left and right.
    box.scale = std::min(windowWidth / reference.x, windowHeight / reference.y);
    box.width = reference.x * box.scale;
    box.height = reference.y * box.scale;
    box.x = (windowWidth - box.width) * 0.5f;
    box.y = (windowHeight - box.height) * 0.5f;
    return box;
}

glm::vec2 Letterbox::ToCanvas(glm::vec2 windowPoint) const {
    // An empty box has no scale to divide by.
    if (scale <= 0) return {0, 0};
    return (windowPoint - glm::vec2(x, y)) / scale;
}

glm::vec2 Letterbox::ToWindow(glm::vec2 canvasPoint) const { return glm::vec2(x, y) + canvasPoint * scale; }

bool Letterbox::Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

Letterbox Letterbox::ScaledBy(float factor) const {
    return {x * factor, y * factor, width * factor, height * factor, scale * factor};
}

}  // namespace desktop
