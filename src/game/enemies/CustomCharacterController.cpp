#include "game/enemies/CustomCharacterController.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void CustomCharacterController::OnBegin() { ChangeCover(); }

void CustomCharacterController::ChangeCover() {
    log().Debug(object().name() + ": to cover point " + std::to_string(coverIndex));
    if (!ThisAgent || !CoverPoints || CoverPoints->childCount() == 0) return;
    const auto count = static_cast<std::int32_t>(CoverPoints->childCount());
    if (coverIndex >= count) coverIndex = 0;  // the points may have changed meanwhile
    ThisAgent->SetStopped(false);
    ThisAgent->SetDestination(CoverPoints->child(static_cast<std::size_t>(coverIndex)).transform().position());
    hasCover = true;
    coverIndex = (coverIndex + 1) % count;
}

// Measured to the walkable point the agent was sent to, which is where it can stand.
void CustomCharacterController::OnFrame() {
    if (!hasCover || !ThisAgent || ThisAgent->stopped()) return;
    if (glm::length(ThisAgent->destination() - transform().position()) < kArrived) ThisAgent->SetStopped(true);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::CustomCharacterController, "CustomCharacterController") {
    SC_FIELD(ThisAgent);
    SC_FIELD(CoverPoints);
    SC_METHOD(ChangeCover);
}
