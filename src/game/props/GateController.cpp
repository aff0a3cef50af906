/*
 * Swings a gate when the player enters or leaves its trigger; both events go through one routine
 * that records the state, plays the clip and sets the animator's flag. The clips are copied from
 * the shared sounds once, at start.
 */
#include "game/props/GateController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/props/PlayerTarget.h"
#include "game/profile/PlayerProfile.h"
#include "game/props/SoundsHandler.h"

namespace game {

void GateController::OnBegin() {
    // With no shared sounds published, the clips set by the scene stay.
    if (SoundsHandler* sounds = SoundsHandler::instance.get()) {
        doorOpenClip = sounds->DoorOpenClip;
        doorCloseClip = sounds->DoorCloseClip;
    }
    thisAnimator = Get<engine::Animator>();
    thisSource = Get<engine::AudioSource>();
}

void GateController::OnTriggerEntered(engine::Collider& other) {
    if (other.HasTag(PlayerTarget::kTag)) Swing(true, doorOpenClip);
}

void GateController::OnTriggerLeft(engine::Collider& other) {
    if (other.HasTag(PlayerTarget::kTag)) Swing(false, doorCloseClip);
}

void GateController::Swing(bool open, const engine::AudioClip& clip) {
    open_ = open;
    // The setting is asked at each swing; a muted or missing sound does not stop the gate moving.
    if (PlayerProfile(settings()).SoundOn() && thisSource && clip) thisSource->PlayOnce(clip);
    if (thisAnimator) thisAnimator->SetBool(kOpenParameter, open);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::GateController, "GateController") {
    SC_FIELD(thisAnimator);
    SC_FIELD(thisSource);
    SC_FIELD(doorOpenClip);
    SC_FIELD(doorCloseClip);
}
