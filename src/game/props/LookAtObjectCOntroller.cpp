#include "game/props/LookAtObjectCOntroller.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/props/Facing.h"
#include "game/level/GameManager.h"

namespace game {

void LookAtObjectCOntroller::OnBegin() {
    if (GameManager* level = GameManager::instance.get(); level && level->currentPlayer) {
        LookAtObject = level->currentPlayer;
    }
}

// A player that is gone leaves the object as it last faced.
void LookAtObjectCOntroller::OnFrame() {
    if (LookAtObject && LookAtObject->live()) Facing::LookAt(transform(), LookAtObject->transform().position());
}

}  // namespace game

SC_REGISTER_COMPONENT(game::LookAtObjectCOntroller, "LookAtObjectCOntroller") { SC_FIELD(LookAtObject); }
