#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// A flickering street lamp: lit within 0.75 s of the scene's start, then switching
// between lit and unlit every 0.5 to 2 s of game time.
class StreetLightsCOntroller : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> LightObj;
    engine::Ref<engine::SceneObject> DefaultEffect;
    float delay = 0;
    bool toggle = false;

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    void Toggle();
};

}  // namespace game
