/*
 * Renders one clip per catalog name into the mixer, then opens an SDL device whose callback pulls
 * samples from that mixer. The clips go in before the device exists, so the callback can't run
 * while they are being added. If SDL's audio or the device fails to start, the constructor logs
 * why and returns with `device_` at 0.
 */
#include "app/window/SdlAudioBackend.h"

#include "engine/audio/SoundRecipes.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/util/Log.h"

namespace desktop {

std::vector<std::string> SdlAudioBackend::MakeClips(const engine::AudioClipCatalog& catalog, const engine::SoundRecipes& recipes,
                                                    Mixer& mixer) {
    std::vector<std::string> missing;
    const engine::SoundRecipe fallback = engine::SoundRecipes::Fallback();
    for (const std::string& name : catalog.Names()) {
        const engine::SoundRecipe* recipe = recipes.Find(name);
        // A name without a recipe is reported and still gets a clip, made from the fallback.
        if (!recipe) missing.push_back(name);
        const float length = catalog.LengthOf(name).value_or(0.5f);
        mixer.AddClip(
            name, std::make_shared<SoundClip>(SoundSynth::Render(recipe ? *recipe : fallback, length, SoundSynth::SeedOf(name))));
    }
    return missing;
}

SdlAudioBackend::SdlAudioBackend(const engine::AudioClipCatalog& catalog, const engine::SoundRecipes& recipes, engine::Log& log) {
    for (const std::string& name : MakeClips(catalog, recipes, mixer_))
        log.Warning("sound: no recipe for clip \"" + name + "\" in " + engine::SoundRecipes::kFileName +
                    "; it plays a plain chime");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("sound: no audio (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    // Set before the device is opened, so the destructor shuts the subsystem down even if opening
    // fails.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = SoundSynth::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough that a shot is heard with its flash
    want.callback = &SdlAudioBackend::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes (the last 0) makes SDL convert for the hardware, so Fill can count on
    // stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.Warning(std::string("sound: cannot open a sound device (") + SDL_GetError() + "); the game runs silently");
        return;
    }
    // SDL opens devices paused; the callbacks start here.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing ends the callbacks before `mixer_` is destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A stereo frame is two 4-byte floats: 8192 bytes are 1024 frames.
    backend->mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace desktop
