/*
 * Switches a target off on activation and on again through a named delayed call.
 */
#include "engine/rendering/DelayedShow.h"

#include "engine/scene/ComponentRegistration.h"

namespace engine {

void DelayedShow::OnActivate() {
    if (!target) return;
    target->Activate(false);
    // A call still waiting from an earlier activation would show the target too early.
    CancelCalls("show");
    CallAfter(
        seconds,
        [this] {
            if (target && live()) target->Activate(true);
        },
        "show");
}

SC_REGISTER_COMPONENT(DelayedShow, "DelayedShow") {
    SC_FIELD(target);
    SC_FIELD(seconds).Unit("s");
}

}  // namespace engine
