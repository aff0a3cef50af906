#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipes.h"

namespace desktop {

// A made sound, mono at the mixer's rate. A tune is one pass of its pattern that repeats
// for the clip's whole length; an effect is the clip from start to end.
struct SoundClip {
    std::vector<float> samples;
    std::size_t frames = 0;  // how long the clip lasts, as the clip catalog says

    float At(std::size_t frame) const { return samples.empty() ? 0.0f : samples[frame % samples.size()]; }
};

// Makes the game's sounds from their recipes at start-up, so every clip has a real sound
// without shipping recordings.
class SoundSynth {
public:
    static constexpr int kRate = 44100;
    static constexpr float kPeak = 0.9f;  // loudest sample of a made sound

    // `seed` varies the noise from clip to clip (the clip name's hash).
    static SoundClip Render(const engine::SoundRecipe& recipe, float lengthSeconds, std::uint64_t seed);
    static std::uint64_t SeedOf(std::string_view clipName);

private:
    static void AddLayer(const engine::SoundLayer& layer, std::vector<float>& out, std::uint64_t& noise);
    static void AddVoice(const engine::MusicVoice& voice, float stepSeconds, std::vector<float>& out);
    static void Normalise(std::vector<float>& samples);
};

}  // namespace desktop
