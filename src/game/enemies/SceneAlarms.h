#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace game {

// The flags that every enemy of a scene shares: the drones' alarm and the turrets'
// release. They belong to the scene: a scene that loads starts with both clear, whatever
// the last one left them at.
class SceneAlarms : public engine::EngineSystem {
public:
    explicit SceneAlarms(engine::Engine&) {}

    static SceneAlarms& Of(engine::Engine& engine);

    // Set by a range detector that the player enters or by a hit on any drone.
    bool playerDetected = false;
    // Written every frame by each central turret controller: its turrets may fire.
    bool CanShootNow = false;

    void OnSceneUnloading() override;
};

}  // namespace game
