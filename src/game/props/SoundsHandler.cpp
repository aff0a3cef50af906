/*
 * Publishes the most recently enabled handler through a static reference, from which gates take
 * their clips.
 */
#include "game/props/SoundsHandler.h"

#include "engine/scene/ComponentRegistration.h"

namespace game {

void SoundsHandler::OnActivate() { instance = this; }

}  // namespace game

SC_REGISTER_COMPONENT(game::SoundsHandler, "SoundsHandler") {
    SC_FIELD(DoorOpenClip);
    SC_FIELD(DoorCloseClip);
}
