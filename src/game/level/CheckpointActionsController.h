#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace game {

// A trigger volume on the level's route. When the player walks in it sets the kill quota
// of the stretch ahead, releases that stretch's enemies, may advance the route and start
// a cut-scene, and switches itself off so that it fires once.
class CheckpointActionsController : public engine::Behaviour {
public:
    std::int32_t EnemyCountToKill = 0;
    engine::Ref<engine::SceneObject> EnemiesToSpawn;
    bool UpdateWaypoint = false;
    bool isCutscene = false;
    engine::Ref<engine::SceneObject> CutSceneObj;

    void OnTriggerEntered(engine::Collider& other) override;
    // What reaching the checkpoint does, in order.
    void Reached();
};

}  // namespace game
