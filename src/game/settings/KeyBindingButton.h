#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/settings/ControlAction.h"

namespace engine {
class Text;
}

namespace game {

// One row of the settings' keys: shows the action's key, and a press on its button
// (Choose) waits for the next key to bind instead.
class KeyBindingButton : public engine::Behaviour {
public:
    ControlAction action = ControlAction::Reload;
    engine::Ref<engine::Text> keyText;

    void Choose();
    void OnLateFrame() override;

protected:
    void OnActivate() override;

private:
    void Show();

    std::uint64_t shownRevision_ = 0;
};

}  // namespace game
