#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/TapResult.h"

namespace engine {

class UiInput;

// A control that taps act on: a button or a toggle. A control that is not interactable
// still catches the tap, so nothing behind it reacts, but it does nothing with it.
//
// The UI keeps one selected control at a time (the highlighted tab or gun button):
// Select() makes this the one, and a tap that acts on a control selects it too. The
// selection stays when a tap lands on empty space, so a highlighted tab keeps its look.
class Control : public Behaviour {
public:
    bool interactable = true;
    // Tints the window applies to the control's graphics, by state.
    Color normalColor = Color::White();
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Would act on a tap now: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && live(); }
    void Select();
    bool selected() const;
    Color tint() const;
    Rect rect() const;

protected:
    Control() = default;

    // A tap reached this control while it is interactable.
    virtual TapOutcome OnTap() = 0;
    // The same, for a control that cares where on it the tap landed (reference-canvas
    // pixels); most do not.
    virtual TapOutcome OnTapAt(glm::vec2 /*point*/) { return OnTap(); }

private:
    friend class UiInput;
};

}  // namespace engine
