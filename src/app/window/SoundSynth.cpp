/*
 * Renders a recipe to mono samples by adding its parts into one buffer, then lowering the whole if
 * it peaks too high. Render takes one of two paths: voices fill a pattern that SoundClip::At later
 * repeats, while layers are laid over the clip's full length. Layers draw noise from one state in
 * turn, so their order can affect the sound. The same recipe, length and seed give the same
 * samples.
 */
#include "app/window/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace desktop {

namespace {

constexpr float kEdgeSeconds = 0.004f;  // fade in and out at every cut, so nothing clicks

float NextNoise(std::uint64_t& state) {
    // xorshift64*: a fixed sequence per clip, so a clip sounds the same every run.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t v = state * 2685821657736338717ull;
    // The top 24 bits fit a float exactly; dividing by 2^23 and taking off 1 puts them from -1 up
    // to just under 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

float WaveAt(engine::Wave wave, float phase, std::uint64_t& noise) {
    const float cycle = phase - std::floor(phase);
    switch (wave) {
        case engine::Wave::Sine:
            return std::sin(glm::two_pi<float>() * cycle);
        case engine::Wave::Square:
            return cycle < 0.5f ? 1.0f : -1.0f;
        case engine::Wave::Triangle:
            return 4.0f * std::abs(cycle - 0.5f) - 1.0f;
        case engine::Wave::Saw:
            return 2.0f * cycle - 1.0f;
        case engine::Wave::Noise:
            return NextNoise(noise);
    }
    return 0;
}

// Rise, hold, then a fade that reaches silence exactly at its end.
float Envelope(const engine::SoundLayer& l, float t) {
    if (t < l.attack) return l.attack > 0 ? t / l.attack : 1.0f;
    t -= l.attack;
    if (t < l.hold) return 1.0f;
    t -= l.hold;
    if (l.release <= 0 || t >= l.release) return 0.0f;
    const float u = t / l.release;
    // The exponential alone would still stand at about 0.05 when u is 1; the factor (1 - u) takes
    // it to zero.
    return (1.0f - u) * std::exp(-3.0f * u);
}

std::size_t Frames(float seconds) { return static_cast<std::size_t>(std::max(seconds, 0.0f) * SoundSynth::kRate); }

void FadeEdges(std::vector<float>& samples) {
    const std::size_t edge = std::min(Frames(kEdgeSeconds), samples.size() / 2);
    for (std::size_t i = 0; i < edge; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(edge);
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
}

}  // namespace

std::uint64_t SoundSynth::SeedOf(std::string_view clipName) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char c : clipName) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Xorshift never leaves a state of zero, so zero is replaced; Render guards its seed likewise.
    return h ? h : 1;
}

SoundClip SoundSynth::Render(const engine::SoundRecipe& recipe, float lengthSeconds, std::uint64_t seed) {
    SoundClip clip;
    clip.frames = std::max<std::size_t>(Frames(lengthSeconds), 1);
    std::uint64_t noise = seed ? seed : 1;
    if (recipe.music()) {
        const float step = 60.0f / recipe.bpm;
        float pattern = 0;
        for (const engine::MusicVoice& v : recipe.voices)
            pattern = std::max(pattern, static_cast<float>(v.steps.size()) * v.beats * step);
        // The buffer holds the longest voice, or less when the clip is shorter. At 120 bpm a beat
        // lasts 0.5 s, so 8 steps of half a beat make a 2 s pattern.
        clip.samples.assign(std::min(std::max<std::size_t>(Frames(pattern), 1), clip.frames), 0.0f);
        for (const engine::MusicVoice& v : recipe.voices) AddVoice(v, v.beats * step, clip.samples);
    } else {
        clip.samples.assign(clip.frames, 0.0f);
        for (const engine::SoundLayer& layer : recipe.layers) AddLayer(layer, clip.samples, noise);
        // Only effects are faded at the ends; in a tune AddVoice fades each note, and a fade here
        // would be heard as a dip at every repeat.
        FadeEdges(clip.samples);
    }
    Normalise(clip.samples);
    return clip;
}

void SoundSynth::AddLayer(const engine::SoundLayer& l, std::vector<float>& out, std::uint64_t& noise) {
    const float duration = l.attack + l.hold + l.release;
    const std::size_t first = Frames(l.start);
    const std::size_t last = std::min(out.size(), first + Frames(duration));
    // Tone 1 gives 1, which passes the wave unchanged; 0.5 gives 0.2575 and a duller sound.
    const float smoothing = 0.01f + 0.99f * l.tone * l.tone;  // one-pole low-pass for `tone`
    float phase = 0, filtered = 0;
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        const float progress = duration > 0 ? t / duration : 0.0f;
        // Glides by ratio: from 440 to 880 Hz the midpoint is about 622 Hz. The phase is summed
        // frame by frame, since pitch times t would jump ahead as the pitch changes.
        const float pitch = l.pitchFrom * std::pow(l.pitchTo / l.pitchFrom, progress);
        phase += pitch / kRate;
        filtered += smoothing * (WaveAt(l.wave, phase, noise) - filtered);
        float gain = l.volume * Envelope(l, t);
        // Swings the gain between 1 - depth and 1: a depth of 0.4 gives 0.6 to 1.
        if (l.wobbleRate > 0) gain *= 1.0f - l.wobbleDepth * 0.5f * (1.0f + std::sin(glm::two_pi<float>() * l.wobbleRate * t));
        out[i] += filtered * gain;
    }
}

void SoundSynth::AddVoice(const engine::MusicVoice& v, float stepSeconds, std::vector<float>& out) {
    // At least one frame, or voiceFrames would be 0 and the repeat loop below would never end.
    const std::size_t stepFrames = std::max<std::size_t>(Frames(stepSeconds), 1);
    const std::size_t voiceFrames = stepFrames * v.steps.size();
    std::uint64_t unusedNoise = 1;
    for (std::size_t s = 0; s < v.steps.size(); ++s) {
        const std::optional<float> pitch = engine::SoundRecipes::NoteFrequency(v.steps[s]);
        if (!pitch) continue;  // a hold or a rest
        // Each "-" straight after the note lengthens it by a step: "C4 - - E4" holds C4 for three.
        // A "-" after a rest stays silent.
        std::size_t held = 1;
        while (s + held < v.steps.size() && v.steps[s + held] == "-") ++held;
        const std::size_t length = held * stepFrames;
        const std::size_t edge = std::min(Frames(kEdgeSeconds * 4), length / 2);
        // The voice repeats inside the pattern when it is the shorter line.
        for (std::size_t repeat = 0; repeat * voiceFrames < out.size(); ++repeat) {
            const std::size_t start = repeat * voiceFrames + s * stepFrames;
            float phase = 0;
            for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
                const float t = static_cast<float>(i) / kRate;
                phase += *pitch / kRate;
                float gain = v.volume * std::exp(-t / v.decay);
                if (i < edge) gain *= static_cast<float>(i) / static_cast<float>(edge);
                if (length - i < edge) gain *= static_cast<float>(length - i) / static_cast<float>(edge);
                out[start + i] += WaveAt(v.wave, phase, unusedNoise) * gain;
            }
        }
    }
}

// Only ever lowers: a peak of 1.5 is scaled by 0.6, while quieter clips keep their level. Silence
// returns early, before the division.
void SoundSynth::Normalise(std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    if (peak <= kPeak) return;
    const float k = kPeak / peak;
    for (float& s : samples) s *= k;
}

}  // namespace desktop
