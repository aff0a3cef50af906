/*
 * Turns JSON text into sound recipes by clip name, checking shapes and ranges on the way, and
 * works out the pitch of note names. Both loaders hand the parsed root to ReadRecipes, which goes
 * down through recipes to their layers and voices; each level passes its JSON path along so that
 * an error can name the exact place. The tree is built in a local map and replaces the stored one
 * only after the whole read succeeds. Lookups then work on that stored map alone.
 */
#include "engine/audio/SoundRecipes.h"

#include <cmath>
#include <sstream>
#include <tuple>

#include <fmt/format.h>

#include "engine/scene/ContentObject.h"
#include "engine/content/JsonPath.h"

namespace engine {

namespace {

// A number of the object's key within [min, max], or `fallback` when it is left out.
float Number(const ContentObject& object, std::string_view key, float fallback, float min, float max) {
    float v = fallback;
    if (!object.Read(key, v)) return fallback;
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too.
    if (!(v >= min && v <= max))
        object.Fail(key, fmt::format("expected a number from {} to {}, found {}", min, max, object.Require(key).Describe()));
    return v;
}

// Two numbers, [a, b]; `what` names them for the error.
std::pair<float, float> Pair(const ContentObject& object, std::string_view key, std::string_view what) {
    // Checks only the shape, exactly two numbers; the ranges differ from key to key and are left
    // to the caller.
    const ContentValue value = object.Require(key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        object.Fail(key, fields::Expected(what, value));
    return {static_cast<float>(value[0].number()), static_cast<float>(value[1].number())};
}

Wave WaveOf(const ContentObject& object, Wave fallback) {
    const auto value = object.Find("wave");
    if (!value) return fallback;
    static const std::pair<std::string_view, Wave> kWaves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    for (const auto& [name, wave] : kWaves) {
        // A value that is not a string matches no name, so it ends in the same error as an unknown
        // wave.
        if (value->is_string() && value->str() == name) return wave;
    }
    object.Fail("wave", fields::Expected("sine, square, triangle, saw or noise", *value));
}

SoundLayer ReadLayer(const ContentValue& value, const std::string& path) {
    const ContentObject j(value, path, "a layer object",
                          {"wave", "pitch", "start", "attack", "hold", "release", "volume", "tone", "wobble"});
    SoundLayer layer;
    layer.wave = WaveOf(j, Wave::Sine);
    // Without the key the layer keeps its default of 440 Hz at both ends. A single number sets
    // both ends, so 660 gives a steady tone, while [1800, 1200] glides down.
    if (const auto pitch = j.Find("pitch")) {
        if (pitch->is_number()) {
            layer.pitchFrom = layer.pitchTo = Number(j, "pitch", 440, 1, 20000);
        } else {
            std::tie(layer.pitchFrom, layer.pitchTo) = Pair(j, "pitch", "a pitch in Hz or [from, to]");
            if (!(layer.pitchFrom >= 1 && layer.pitchFrom <= 20000 && layer.pitchTo >= 1 && layer.pitchTo <= 20000))
                j.Fail("pitch", "pitches lie from 1 to 20000 Hz");
        }
    }
    layer.start = Number(j, "start", 0, 0, 600);
    // The fallback is the layer's own default, so leaving the key out keeps what SoundLayer
    // declares.
    layer.attack = Number(j, "attack", layer.attack, 0, 60);
    layer.hold = Number(j, "hold", 0, 0, 600);
    layer.release = Number(j, "release", layer.release, 0, 60);
    layer.volume = Number(j, "volume", layer.volume, 0, 1);
    layer.tone = Number(j, "tone", 1, 0, 1);
    if (j.Find("wobble")) {
        std::tie(layer.wobbleRate, layer.wobbleDepth) = Pair(j, "wobble", "[rate in Hz, depth 0..1]");
        if (!(layer.wobbleRate >= 0 && layer.wobbleRate <= 50 && layer.wobbleDepth >= 0 && layer.wobbleDepth <= 1))
            j.Fail("wobble", "the rate lies from 0 to 50 Hz and the depth from 0 to 1");
    }
    return layer;
}

std::vector<std::string> SplitSteps(const std::string& notes, const std::string& path) {
    std::vector<std::string> steps;
    std::istringstream in(notes);
    for (std::string step; in >> step;) {
        // The hold and rest marks are tested first because NoteFrequency refuses them as too
        // short. Steps are split at any whitespace, so "C4 E4  -" gives three, and each one kept
        // is a mark or a valid note.
        if (step != "-" && step != "." && !SoundRecipes::NoteFrequency(step))
            FailContent(path, "\"" + step + "\" is not a note (such as C4, F#3, Bb2), a hold \"-\" or a rest \".\"");
        steps.push_back(step);
    }
    if (steps.empty()) FailContent(path, "a voice needs at least one note");
    return steps;
}

MusicVoice ReadVoice(const ContentValue& value, const std::string& path) {
    const ContentObject j(value, path, "a voice object", {"wave", "notes", "beats", "volume", "decay"});
    MusicVoice voice;
    voice.wave = WaveOf(j, Wave::Triangle);
    std::string notes;
    j.ReadRequired("notes", notes);
    voice.steps = SplitSteps(notes, j.PathOf("notes"));
    voice.beats = Number(j, "beats", voice.beats, 0.0625f, 16);
    voice.volume = Number(j, "volume", voice.volume, 0, 1);
    voice.decay = Number(j, "decay", voice.decay, 0.01f, 30);
    return voice;
}

SoundRecipe ReadRecipe(const ContentValue& value, const std::string& path) {
    const ContentObject j(value, path, "a recipe object", {"layers", "bpm", "voices"});
    SoundRecipe recipe;
    if (const auto layers = j.Find("layers")) {
        const std::string at = j.PathOf("layers");
        RequireList(*layers, at, "a list of layers");
        std::size_t i = 0;
        for (const ContentValue layer : layers->elements()) recipe.layers.push_back(ReadLayer(layer, content::JsonPath(at, i++)));
    }
    // Either key alone makes this a tune, and then both are required, so a lone "bpm" or "voices"
    // is an error rather than being ignored.
    if (j.Find("bpm") || j.Find("voices")) {
        if (!j.Find("bpm")) j.Fail("bpm", "a tune needs its tempo");
        // The lower bound of 20 also guarantees that music() is true for every tune that loads.
        recipe.bpm = Number(j, "bpm", 0, 20, 400);
        const auto voices = j.Find("voices");
        if (!voices || !voices->is_array() || voices->size() == 0) j.Fail("voices", "a tune needs a list of voices");
        std::size_t i = 0;
        for (const ContentValue voice : voices->elements())
            recipe.voices.push_back(ReadVoice(voice, content::JsonPath(j.PathOf("voices"), i++)));
    }
    // Reached with an empty "layers" list as well as with no keys at all.
    if (recipe.layers.empty() && !recipe.music()) FailContent(path, "a recipe needs layers or a tune");
    return recipe;
}

std::map<std::string, SoundRecipe, std::less<>> ReadRecipes(const ContentValue& top) {
    const ContentObject file(top, "", "an object with \"sounds\"", {"sounds"});
    const ContentObject sounds = ContentObject::OfNames(file.Require("sounds"), file.PathOf("sounds"), "an object of clip names");
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    for (const auto& [name, entry] : sounds.members()) recipes.emplace(name, ReadRecipe(entry, sounds.PathOf(name)));
    return recipes;
}

}  // namespace

std::string SoundRecipes::LoadFile(const std::filesystem::path& file) {
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    if (auto error = ReadContentFile(file, file.string(), [&](const ContentValue& top) { recipes = ReadRecipes(top); }))
        return error->ToString();
    // Replaces the whole set instead of merging, so clips found only in the earlier file are gone
    // and pointers from Find no longer hold.
    recipes_ = std::move(recipes);
    return {};
}

std::string SoundRecipes::Load(std::string_view text, const std::string& source) {
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    if (auto error = ReadContentText(text, source, [&](const ContentValue& top) { recipes = ReadRecipes(top); }))
        return error->ToString();
    recipes_ = std::move(recipes);
    return {};
}

// The map's transparent comparator lets the view be looked up without building a string. The
// pointer is into the map, so it must not be kept across a successful load.
const SoundRecipe* SoundRecipes::Find(std::string_view clip) const {
    const auto it = recipes_.find(clip);
    return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundRecipes::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted, not in file order.
    for (const auto& [name, recipe] : recipes_) names.push_back(name);
    return names;
}

SoundRecipe SoundRecipes::Fallback() {
    SoundRecipe recipe;
    // The values follow SoundLayer's field order up to volume, so reordering those fields would
    // change the chime. This note lasts 0.145 s and the next starts at 0.08 s, so the two overlap.
    recipe.layers.push_back({Wave::Sine, 660, 660, 0, 0.005f, 0.02f, 0.12f, 0.35f});
    recipe.layers.push_back({Wave::Sine, 880, 880, 0.08f, 0.005f, 0.02f, 0.15f, 0.3f});
    return recipe;
}

std::optional<float> SoundRecipes::NoteFrequency(std::string_view note) {
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3) return std::nullopt;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    // An accidental may push the semitone outside 0 to 11, as in Cb4 with -1; the sum below still
    // lands on the right pitch, that of B3.
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // The octave digit must be the last character. For "C#" the length test fails first, so
    // nothing past the end is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return std::nullopt;
    const int octave = note[i] - '0';
    // A is 9 semitones above C, hence the -9: A4 gives 0 and 440 Hz. F#3 gives -12 + 6 - 9 = -15,
    // about 185 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

}  // namespace engine
