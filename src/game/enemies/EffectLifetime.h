#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

// On a spawned effect (a hit spark, a blast, a puff of dust): takes it out of play a
// while after it appears, handing it back for reuse.
class EffectLifetime : public engine::Behaviour {
public:
    float seconds = 2.0f;  // of game time

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    // Each appearance has its own number, so the timer of an earlier one does nothing.
    std::uint32_t appearance_ = 0;
};

}  // namespace game
