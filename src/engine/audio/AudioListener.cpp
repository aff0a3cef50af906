/*
 * Forwards to the engine's Audio system, which holds the one listener volume; nothing is stored
 * here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

float AudioListener::volume(Engine& engine) { return engine.System<Audio>().listenerVolume(); }

void AudioListener::SetVolume(Engine& engine, float volume) { engine.System<Audio>().SetListenerVolume(volume); }

}  // namespace engine
