#pragma once

#include "engine/scene/SceneEvent.h"
#include "engine/ui/Control.h"

namespace engine {

// A push button; its click calls what the scene bound and what code added.
class Button : public Control {
public:
    SceneEvent onClick;

    // Clicks as a tap would: only while interactable and live. True when it clicked.
    bool Press();

protected:
    TapOutcome OnTap() override;
};

}  // namespace engine
