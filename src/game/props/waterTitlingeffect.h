#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
}

namespace game {

// Scrolls its renderer's texture along its height, `speed` texture widths a second of
// game time, so water seems to flow; it stops while the game is paused and never wraps.
class waterTitlingeffect : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> rend;
    float temp = 0;
    float speed = 0.2f;

protected:
    void OnBegin() override;
    void OnFrame() override;
};

}  // namespace game
