/*
 * Keeps a switch's state, check mark and change event in step; a tap takes the same route as
 * SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/ComponentRegistration.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Setting the current state again raises no event.
    if (isOn == on) return;
    isOn = on;
    // The mark is updated first, so listeners find state and mark already agreeing.
    ShowGraphic();
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

TapOutcome Toggle::OnTap() {
    SetIsOn(!isOn);
    return TapOutcome::Toggled;
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get(); mark && mark->enabled() != isOn) mark->SetEnabled(isOn);
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Toggle, "Toggle") {
    using engine::Toggle;
    SC_INHERIT(engine::Control);
    SC_FIELD(isOn);
    SC_FIELD(graphic);
    SC_FIELD(onValueChanged);
    SC_METHOD(SetIsOn);
}
