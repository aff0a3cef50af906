#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// Keeps its object facing the playing character (a sign, a camera on a pole), world up
// as up. Without a level controller it faces whatever the scene set.
class LookAtObjectCOntroller : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> LookAtObject;

protected:
    void OnBegin() override;
    void OnFrame() override;
};

}  // namespace game
