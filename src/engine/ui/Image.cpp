/*
 * Limits an image's fill amount and works out the part of a rectangle that a straight fill leaves
 * visible. Code and the registered property both write through SetFillAmount, so FillRect can
 * multiply by the amount without checking its range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistration.h"

namespace engine {

// The NaN test comes first because clamp's comparisons would let a NaN through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Rect Image::FillRect(const Rect& rect) const {
    if (type != ImageType::Filled) return rect;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return {rect.x, rect.y, rect.width * fillAmount_, rect.height};
        case FillMethod::Vertical: {
            const float filled = rect.height * fillAmount_;
            // Moving the top down keeps the bottom edge fixed: y 100, height 200 at 0.25 gives y
            // 250, height 50.
            return {rect.x, rect.y + rect.height - filled, rect.width, filled};
        }
        case FillMethod::Radial360:
            break;
    }
    return rect;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Image, "Image") {
    using engine::Image;
    SC_INHERIT(engine::Graphic);
    SC_FIELD(sprite);
    SC_FIELD(type);
    SC_FIELD(fillMethod);
    SC_FIELD(preserveAspect);
    SC_FIELD(shape);
    SC_FIELD(angle).Unit("° clockwise from the top");
    SC_FIELD(thickness).Unit("share of the size");
    r.Property<float>(
         "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); })
        .Unit("0..1");
    SC_METHOD(SetFillAmount);
}
