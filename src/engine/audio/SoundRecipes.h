#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of an effect: a wave gliding from one pitch to another under an envelope
// (rise, hold, fade), optionally softened (noise through a low-pass) and swelling.
struct SoundLayer {
    Wave wave = Wave::Sine;
    float pitchFrom = 440, pitchTo = 440;  // Hz; noise ignores pitch
    float start = 0;                       // seconds into the clip
    float attack = 0.005f, hold = 0, release = 0.2f;
    float volume = 0.5f;
    float tone = 1;         // 1 leaves the sound bright, toward 0 it gets duller
    float wobbleRate = 0;   // Hz of a slow swell in loudness (wind, water)
    float wobbleDepth = 0;  // 0..1
};

// One line of a tune: notes named "C4", "F#3" or "Bb2", "-" holding the note before, "."
// a rest; every step lasts `beats`.
struct MusicVoice {
    Wave wave = Wave::Triangle;
    std::vector<std::string> steps;
    float beats = 0.5f;
    float volume = 0.3f;
    float decay = 0.4f;  // seconds for a note to fade to a third
};

// How a clip sounds: effect layers, or a tune that repeats for the clip's whole length.
struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float bpm = 0;  // a tune when above 0
    std::vector<MusicVoice> voices;

    bool music() const { return bpm > 0; }
};

// The recipes of content/audio/sounds.json, by clip name:
//   { "sounds": { "Click": { "layers": [ {"wave": "square", "pitch": [1800, 1200], "release": 0.05} ] },
//                 "MenuMusic": { "bpm": 96, "voices": [ {"wave": "triangle", "notes": "C4 E4 G4 -", "beats": 0.5} ] } } }
class SoundRecipes {
public:
    static constexpr const char* kFileName = "sounds.json";

    // Empty on success; else the file, the JSON path and what is wrong. A bad file
    // leaves the recipes as they were. Load reads JSON text named `source` in errors.
    std::string LoadFile(const std::filesystem::path& file);
    std::string Load(std::string_view text, const std::string& source);

    const SoundRecipe* Find(std::string_view clip) const;
    std::vector<std::string> Names() const;

    // What a clip without a recipe of its own plays: a short two-note chime, so a missing
    // recipe is heard and logged, never silent.
    static SoundRecipe Fallback();
    // The frequency of a note name, or none for a name that is not a note.
    static std::optional<float> NoteFrequency(std::string_view note);

private:
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
};

}  // namespace engine
