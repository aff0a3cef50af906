#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/TapResult.h"

namespace engine {

class Engine;
class SceneObject;
class Control;

// Turns taps into button clicks and toggle flips, for the window's mouse and for
// scripted runs alike: engine.System<engine::UiInput>().
//
// A tap at a point (reference-canvas pixels, origin top-left) goes to the topmost
// object under it that catches taps: a live Graphic with catchesTaps, or a live
// control. From there it goes to the nearest live control on that object or above it
// on the same canvas, so a tap on a button's label presses the button. Only
// screen-space canvases take taps; a world-space canvas hangs in the 3D scene and has
// no screen rectangle to test.
//
// Queued taps are resolved in the frame's UI step, after OnLateFrame; TapAt and TapPath
// act at once, between frames.
class UiInput : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::UiInput; }
    struct Hit {
        SceneObject* object = nullptr;  // topmost object under the point that catches taps
        Control* receiver = nullptr;    // the control the tap goes to, if any
    };

    explicit UiInput(Engine& engine) : engine_(engine) {}

    void QueueTap(glm::vec2 point) { queued_.push_back(point); }
    // The queued taps resolved in the latest UI step, in order.
    const std::vector<TapResult>& lastTaps() const { return lastTaps_; }

    TapResult TapAt(glm::vec2 point);
    // Taps the centre of the object's rectangle through the same test as TapAt, so a
    // panel covering the object takes the tap instead.
    TapResult TapPath(std::string_view path);
    // What a tap at the point would reach, without tapping.
    Hit HitTest(glm::vec2 point) const;

    // While something drawn over the whole game covers the UI (a full-screen ad), no tap
    // reaches it; they come back when it is gone.
    void SetCovered(bool covered) { covered_ = covered; }
    bool covered() const { return covered_; }

    Control* selected() const;
    void SetSelected(Control* selectable);

    void OnAfterLateFrame() override;
    void OnSceneUnloading() override;

private:
    Engine& engine_;
    std::vector<glm::vec2> queued_;
    std::vector<TapResult> lastTaps_;
    Ref<Control> selected_;
    bool covered_ = false;
};

}  // namespace engine
