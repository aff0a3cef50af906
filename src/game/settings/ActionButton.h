#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/settings/ControlAction.h"

namespace engine {
class Control;
class Engine;
class Text;
}  // namespace engine

namespace game {

// Gives the button or toggle on its object a key and a controller button: the action's.
// `hint`, when set, shows which (the key while keys were used last, the controller's
// button while a controller was).
class ActionButton : public engine::Behaviour {
public:
    ControlAction action = ControlAction::Confirm;
    engine::Ref<engine::Text> hint;

    // Presses the control that carries `action` and that a tap at its centre would reach
    // now (nothing covers it), as that tap would; at most one. True when one acted.
    static bool Press(engine::Engine& engine, ControlAction action);

    void OnLateFrame() override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Control* control() const;
    void ShowHint();

    std::uint64_t shownRevision_ = 0;
};

}  // namespace game
