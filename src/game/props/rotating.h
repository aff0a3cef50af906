#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Spins its object by a fixed number of degrees about each axis on every frame, about its
// own axes or the world's. The turn is per frame, not per second, and it goes on while
// the game is paused.
class rotating : public engine::Behaviour {
public:
    float xAngle = 0;
    float yAngle = 0;
    float zAngle = 0;
    bool is_self = true;

protected:
    void OnFrame() override;
};

}  // namespace game
