/*
 * Routes both taps and direct Press calls through one interactable check before raising onClick,
 * so a refused press raises nothing.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistration.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

TapOutcome Button::OnTap() { return Press() ? TapOutcome::Pressed : TapOutcome::NotInteractable; }

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Button, "Button") {
    SC_INHERIT(engine::Control);
    SC_FIELD(onClick);
}
