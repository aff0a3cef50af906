#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Control.h"

namespace engine {

class Image;

// A value between two ends, set by a tap along it: how far from its left edge the tap
// lands picks the value, rounded to `step` when that is above 0. A filled image (`fill`)
// shows where it stands. The change event calls its bound methods and listeners, which
// read `value()`.
class Slider : public Control {
public:
    float minValue = 0;
    float maxValue = 1;
    float step = 0;
    Ref<Image> fill;
    SceneEvent onValueChanged;

    float value() const { return value_; }
    // Kept within the ends and rounded to the step; notifies when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value stands between the ends, 0..1.
    float share() const;

protected:
    void OnActivate() override { ShowFill(); }
    TapOutcome OnTap() override { return TapOutcome::NotInteractable; }
    TapOutcome OnTapAt(glm::vec2 point) override;

private:
    float Fitted(float value) const;
    void ShowFill();

    float value_ = 0;
};

}  // namespace engine
