/*
 * Holds a value between two ends and mirrors it in a fill image. Taps and code go through
 * SetValue, which raises the event on a change, while the registered property takes the silent
 * route. Both fit the value first and then refresh the image.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"

namespace engine {

float Slider::Fitted(float value) const {
    // Clamp needs its bounds in order, and the ends may be given reversed.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    if (std::isnan(value)) return low;
    value = std::clamp(value, low, high);
    // Steps count from the low end. For 0 to 10 by 4, 10 rounds to 12, so the second clamp brings
    // it back to 10.
    if (step > 0) value = std::clamp(low + std::round((value - low) / step) * step, low, high);
    return value;
}

void Slider::SetValue(float value) {
    value = Fitted(value);
    if (value == value_) return;
    value_ = value;
    ShowFill();
    onValueChanged.Raise();
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Fitted(value);
    ShowFill();
}

float Slider::share() const { return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue); }

TapOutcome Slider::OnTapAt(glm::vec2 point) {
    const Rect r = rect();
    if (r.width <= 0) return TapOutcome::NotInteractable;
    // Reversed ends work too: from 10 to 0, a tap a quarter along gives 7.5.
    SetValue(minValue + (point.x - r.x) / r.width * (maxValue - minValue));
    return TapOutcome::Pressed;
}

void Slider::ShowFill() {
    if (Image* image = fill.get()) image->SetFillAmount(share());
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Slider, "Slider") {
    using engine::Slider;
    SC_INHERIT(engine::Control);
    SC_FIELD(minValue);
    SC_FIELD(maxValue);
    SC_FIELD(step);
    SC_FIELD(fill);
    SC_FIELD(onValueChanged);
    r.Property<float>(
        "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
}
