#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace game {

// Shows the model of the selected gun, one of `Guns`, whenever its object is shown.
class SelectedGunShow : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> Guns;

protected:
    void OnActivate() override;
};

}  // namespace game
