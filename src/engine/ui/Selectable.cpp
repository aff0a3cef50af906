/*
 * Holds no selection flag of its own: the input system stores the selected control, and both the
 * query and the tint compare against it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

namespace engine {

void Selectable::Select() { engine().System<UIInput>().SetSelected(this); }

bool Selectable::selected() const {
    const UIInput* input = engine().FindSystem<UIInput>();
    return input && input->selected() == this;
}

Color Selectable::tint() const {
    // Disabled wins, even over a control that is still selected.
    if (!interactable) return disabledColor;
    return selected() ? selectedColor : normalColor;
}

Rect Selectable::rect() const { return RectTransform::WorldRectOf(gameObject()); }

}  // namespace engine
