#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/window/Mixer.h"
#include "engine/audio/AudioBackend.h"

namespace engine {
class AudioClipCatalog;
class Log;
class SoundRecipes;
}  // namespace engine

namespace desktop {

// The engine's sound through the SDL sound device: every clip of the catalog is made
// from its recipe when the back-end starts, and the mixer plays what the engine says.
// Without a sound device the game runs on silently, with one log line saying why.
class SdlAudioBackend final : public engine::AudioBackend {
public:
    SdlAudioBackend(const engine::AudioClipCatalog& catalog, const engine::SoundRecipes& recipes, engine::Log& log);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Execute(const engine::AudioEvent& event) override { mixer_.Apply(event); }

    bool deviceOpen() const { return device_ != 0; }
    const Mixer& mixer() const { return mixer_; }

    // Makes every catalog clip into the mixer; the clips without a recipe are returned.
    static std::vector<std::string> MakeClips(const engine::AudioClipCatalog& catalog, const engine::SoundRecipes& recipes,
                                              Mixer& mixer);

private:
    static void Fill(void* self, Uint8* stream, int bytes);

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;  // SDL's audio part was started by this back-end
};

}  // namespace desktop
