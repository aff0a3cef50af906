/*
 * Derives a control's look from its own flag and from the selection held in UiInput, so selecting
 * another control changes this one's tint with no call to it.
 */
#include "engine/ui/Control.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiInput.h"

namespace engine {

void Control::Select() { engine().System<UiInput>().SetSelected(this); }

bool Control::selected() const {
    // Without a UiInput system, no control counts as selected.
    const UiInput* input = engine().FindSystem<UiInput>();
    return input && input->selected() == this;
}

Color Control::tint() const {
    // Tested first, so a selected control still shows disabledColor once it stops being
    // interactable.
    if (!interactable) return disabledColor;
    return selected() ? selectedColor : normalColor;
}

Rect Control::rect() const { return UiRect::WorldRectOf(object()); }

}  // namespace engine

// The fields every control has; buttons and toggles take them with SC_INHERIT.
SC_REGISTER_BASE(engine::Control, "Control") {
    SC_FIELD(interactable);
    SC_FIELD(normalColor);
    SC_FIELD(selectedColor);
    SC_FIELD(disabledColor);
    SC_METHOD(Select);
}
