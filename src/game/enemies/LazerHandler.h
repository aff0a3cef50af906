#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// A laser grid in two halves: even group i and odd group i take turns, swapping every 2
// to 4 s of real time (so the grid keeps going in slow motion or while paused). The even
// half is on first. The beams hurt through their "Lazer" trigger volumes.
class LazerHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> EvenLazerGroups;
    std::vector<engine::Ref<engine::SceneObject>> OddLazerGroups;

    bool evenOn() const { return evenOn_; }

protected:
    // Started whenever the grid is shown, so a grid hidden and shown again carries on.
    void OnActivate() override;

private:
    engine::Routine LazerEnableDisable();
    void SwitchHalves(bool evenOn);

    bool evenOn_ = false;
};

}  // namespace game
