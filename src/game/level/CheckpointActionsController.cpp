#include "game/level/CheckpointActionsController.h"

#include "engine/core/Journal.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/JournalKinds.h"
#include "game/level/GameManager.h"

namespace game {

void CheckpointActionsController::OnTriggerEntered(engine::Collider& other) {
    // A second collider of the player in the same step finds the checkpoint already off.
    if (!live() || !other.HasTag("Player")) return;
    Reached();
}

void CheckpointActionsController::Reached() {
    GameManager* level = GameManager::instance.get();
    if (!level) log().Error(object().path() + ": checkpoint reached with no level controller in the scene");
    // The sound comes first: it depends on the route before this checkpoint moves it.
    if (level) {
        level->PlayInPositionClip();
        level->TotalEnemies = EnemyCountToKill;
    }
    if (EnemiesToSpawn) EnemiesToSpawn->Activate(true);
    engine().System<engine::Journal>().Record(
        journal::kCheckpoint, [&](engine::JournalEntry& e) { e.Add("name", object().name()).Add("quota", EnemyCountToKill); });
    object().Activate(false);
    if (UpdateWaypoint && level) level->UpdateWaypoints();
    if (isCutscene) {
        if (CutSceneObj) {
            CutSceneObj->Activate(true);
        } else {
            log().Warning(object().path() + ": checkpoint starts a cut-scene but has no CutSceneObj");
        }
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::CheckpointActionsController, "CheckpointActionsController") {
    SC_FIELD(EnemyCountToKill);
    SC_FIELD(EnemiesToSpawn);
    SC_FIELD(UpdateWaypoint);
    SC_FIELD(isCutscene);
    SC_FIELD(CutSceneObj);
}
