/*
 * Plays a one-shot effect after three checks in turn: a clip, the sound setting and a live audio
 * source on the object.
 */
#include "kit/KitAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"

namespace kit {

void PlayEffect(const engine::Component& on, const engine::AudioClip& clip) {
    if (!clip) return;
    if (on.engine().settings().GetInt("Sound", 1) != 1) return;
    auto* source = on.Get<engine::AudioSource>();
    if (source && source->live()) source->PlayOnce(clip);
}

}  // namespace kit
