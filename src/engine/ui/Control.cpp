#include "engine/ui/Control.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiInput.h"

namespace engine {

void Control::Select() { engine().System<UiInput>().SetSelected(this); }

bool Control::selected() const {
    const UiInput* input = engine().FindSystem<UiInput>();
    return input && input->selected() == this;
}

Color Control::tint() const {
    if (!interactable) return disabledColor;
    return selected() ? selectedColor : normalColor;
}

Rect Control::rect() const { return UiRect::WorldRectOf(object()); }

}  // namespace engine
