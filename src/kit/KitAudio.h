#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {
class Component;
}

namespace kit {

// Plays an effect once on the first audio source of the component's object, only while
// the player has sound effects on ("Sound" exactly 1, default 1). Silent without a clip
// or a source.
void PlayEffect(const engine::Component& on, const engine::AudioClip& clip);

}  // namespace kit
