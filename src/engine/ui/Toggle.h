#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Control.h"

namespace engine {

// An on/off switch. A tap flips it; the change event passes the new state to bound
// methods that take a bool and then calls code listeners, which read `isOn`.
//
// Read `isOn` freely. Change it with SetIsOn, which notifies when the state changes, or
// SetIsOnWithoutNotify; a plain assignment to `isOn` behaves like the latter.
class Toggle : public Control {
public:
    bool isOn = true;
    SceneEvent onValueChanged;
    Ref<Graphic> graphic;  // the check mark, shown only while on

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

protected:
    void OnActivate() override { ShowGraphic(); }
    // Catches plain assignments to isOn before the frame is drawn.
    void OnLateFrame() override { ShowGraphic(); }
    TapOutcome OnTap() override;

private:
    void ShowGraphic();
};

}  // namespace engine
