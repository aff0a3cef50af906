/*
 * Passes the global volume straight to the listener volume of the engine's Audio system and stores
 * nothing itself.
 */
#include "engine/audio/GlobalVolume.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

float GlobalVolume::volume(Engine& engine) { return engine.System<Audio>().listenerVolume(); }

void GlobalVolume::SetVolume(Engine& engine, float volume) { engine.System<Audio>().SetListenerVolume(volume); }

}  // namespace engine
