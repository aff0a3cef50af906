/*
 * Starts or stops the object's audio source each time the object is enabled, according to the
 * sound setting at that moment.
 */
#include "game/props/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void SoundController::OnActivate() {
    thisSource = Get<engine::AudioSource>();
    // An object without an audio source is left alone.
    if (!thisSource) return;
    if (PlayerProfile(settings()).SoundOn()) {
        thisSource->Play();
    } else {
        thisSource->Stop();
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SoundController, "SoundController") { SC_FIELD(thisSource); }
