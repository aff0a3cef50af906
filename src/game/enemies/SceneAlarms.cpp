/*
 * Hands out the engine's shared alarm flags and clears both when a scene unloads.
 */
#include "game/enemies/SceneAlarms.h"

#include "engine/core/Engine.h"

namespace game {

SceneAlarms& SceneAlarms::Of(engine::Engine& engine) { return engine.System<SceneAlarms>(); }

void SceneAlarms::OnSceneUnloading() {
    playerDetected = false;
    CanShootNow = false;
}

}  // namespace game
