/*
 * Turns a JSON document of clip names and recipes into SoundRecipe values, refusing the whole
 * document at its first mistake. Load works down through ReadRecipe to the layers and voices, and
 * each reader extends the JSON path it was given, so that a message can say where the trouble
 * lies. Readers report by throwing Problem, which Load catches and returns as text; an empty
 * string means success. NoteFrequency serves both the check of a voice's notes here and their
 * playing in SoundSynth.
 */
#include "app/window/SoundRecipes.h"

#include <cmath>
#include <sstream>

#include "engine/platform/ContentFile.h"
#include "engine/scene/FieldTraits.h"

namespace desktop {

namespace {

using nlohmann::json;
namespace content = engine::content;

// A problem found while reading; carries the JSON path.
struct Problem {
    std::string path;
    std::string what;
};

// Throws instead of returning an error, so it may be called only beneath Load's try block. Being
// noreturn, it lets WaveOf end without a return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw Problem{path, what}; }

// Refuses keys outside the list; a misspelt "volum" would otherwise go unnoticed and leave the
// default in force.
void OnlyKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view k : keys) known = known || key == k;
        if (!known) Fail(content::JsonPath(path, key), "unknown field");
    }
}

// An absent key yields the fallback unchecked, which lets ReadRecipe pass 0 for a tempo whose
// range starts at 20. The bounds are inclusive and compared in double, before the value is
// narrowed to float.
float Number(const json& object, const std::string& path, const char* key, float fallback, float min, float max) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    const std::string at = content::JsonPath(path, key);
    if (!it->is_number() || !std::isfinite(it->get<double>())) Fail(at, "expected a number, found " + engine::fields::Describe(*it));
    const double v = it->get<double>();
    if (v < min || v > max) Fail(at, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<float>(v);
}

Wave WaveOf(const json& object, const std::string& path, Wave fallback) {
    const auto it = object.find("wave");
    if (it == object.end()) return fallback;
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    if (it->is_string()) {
        for (const auto& [name, wave] : kWaves) {
            if (*it == name) return wave;
        }
    }
    Fail(content::JsonPath(path, "wave"), "expected sine, square, triangle, saw or noise, found " + engine::fields::Describe(*it));
}

SoundLayer ReadLayer(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected a layer object, found " + engine::fields::Describe(j));
    OnlyKeys(j, path, {"wave", "pitch", "start", "attack", "hold", "release", "volume", "tone", "wobble"});
    SoundLayer layer;
    layer.wave = WaveOf(j, path, Wave::Sine);
    if (const auto pitch = j.find("pitch"); pitch != j.end()) {
        const std::string at = content::JsonPath(path, "pitch");
        if (pitch->is_number()) {
            // The key is known to be there, so 440 is never used; the call is for its range check.
            // One number sets both ends, which makes a steady pitch.
            layer.pitchFrom = layer.pitchTo = Number(j, path, "pitch", 440, 1, 20000);
        } else if (pitch->is_array() && pitch->size() == 2 && (*pitch)[0].is_number() && (*pitch)[1].is_number()) {
            layer.pitchFrom = (*pitch)[0].get<float>();
            layer.pitchTo = (*pitch)[1].get<float>();
            // AddLayer divides by pitchFrom and raises the ratio of the two to a power, so neither
            // may be zero.
            if (!(layer.pitchFrom >= 1 && layer.pitchFrom <= 20000 && layer.pitchTo >= 1 && layer.pitchTo <= 20000))
                Fail(at, "pitches lie from 1 to 20000 Hz");
        } else {
            Fail(at, "expected a pitch in Hz or [from, to], found " + engine::fields::Describe(*pitch));
        }
    }
    layer.start = Number(j, path, "start", 0, 0, 600);
    layer.attack = Number(j, path, "attack", layer.attack, 0, 60);
    layer.hold = Number(j, path, "hold", 0, 0, 600);
    layer.release = Number(j, path, "release", layer.release, 0, 60);
    layer.volume = Number(j, path, "volume", layer.volume, 0, 1);
    layer.tone = Number(j, path, "tone", 1, 0, 1);
    if (const auto wobble = j.find("wobble"); wobble != j.end()) {
        const std::string at = content::JsonPath(path, "wobble");
        if (!wobble->is_array() || wobble->size() != 2 || !(*wobble)[0].is_number() || !(*wobble)[1].is_number())
            Fail(at, "expected [rate in Hz, depth 0..1], found " + engine::fields::Describe(*wobble));
        layer.wobbleRate = (*wobble)[0].get<float>();
        layer.wobbleDepth = (*wobble)[1].get<float>();
        if (!(layer.wobbleRate >= 0 && layer.wobbleRate <= 50 && layer.wobbleDepth >= 0 && layer.wobbleDepth <= 1))
            Fail(at, "the rate lies from 0 to 50 Hz and the depth from 0 to 1");
    }
    return layer;
}

// Splits at any run of whitespace, so "C4 - . E4" makes four steps. Every step is checked with
// NoteFrequency, which AddVoice plays from, so in a voice read here a step without a frequency can
// only be a hold or a rest.
std::vector<std::string> SplitSteps(const std::string& notes, const std::string& path) {
    std::vector<std::string> steps;
    std::istringstream in(notes);
    for (std::string step; in >> step;) {
        if (step != "-" && step != "." && !SoundRecipes::NoteFrequency(step))
            Fail(path, "\"" + step + "\" is not a note (such as C4, F#3, Bb2), a hold \"-\" or a rest \".\"");
        steps.push_back(step);
    }
    if (steps.empty()) Fail(path, "a voice needs at least one note");
    return steps;
}

MusicVoice ReadVoice(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected a voice object, found " + engine::fields::Describe(j));
    OnlyKeys(j, path, {"wave", "notes", "beats", "volume", "decay"});
    MusicVoice voice;
    voice.wave = WaveOf(j, path, Wave::Triangle);
    const auto notes = j.find("notes");
    if (notes == j.end() || !notes->is_string())
        Fail(content::JsonPath(path, "notes"), notes == j.end() ? "missing" : "expected text of notes, found " + engine::fields::Describe(*notes));
    voice.steps = SplitSteps(notes->get<std::string>(), content::JsonPath(path, "notes"));
    // Beats is the length of one step, not of the whole voice. Decay must stay above zero because
    // AddVoice divides by it.
    voice.beats = Number(j, path, "beats", voice.beats, 0.0625f, 16);
    voice.volume = Number(j, path, "volume", voice.volume, 0, 1);
    voice.decay = Number(j, path, "decay", voice.decay, 0.01f, 30);
    return voice;
}

SoundRecipe ReadRecipe(const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected a recipe object, found " + engine::fields::Describe(j));
    OnlyKeys(j, path, {"layers", "bpm", "voices"});
    SoundRecipe recipe;
    if (const auto layers = j.find("layers"); layers != j.end()) {
        if (!layers->is_array()) Fail(content::JsonPath(path, "layers"), "expected a list of layers");
        for (std::size_t i = 0; i < layers->size(); ++i)
            recipe.layers.push_back(ReadLayer((*layers)[i], content::JsonPath(content::JsonPath(path, "layers"), i)));
    }
    // Either key marks a tune, so a tempo without voices, or voices without a tempo, is an error
    // and not silently dropped. The fallback of 0 lies outside the range Number accepts, so it can
    // only mean that bpm is missing.
    if (j.contains("bpm") || j.contains("voices")) {
        recipe.bpm = Number(j, path, "bpm", 0, 20, 400);
        if (recipe.bpm <= 0) Fail(content::JsonPath(path, "bpm"), "a tune needs its tempo");
        const auto voices = j.find("voices");
        if (voices == j.end() || !voices->is_array() || voices->empty())
            Fail(content::JsonPath(path, "voices"), "a tune needs a list of voices");
        for (std::size_t i = 0; i < voices->size(); ++i)
            recipe.voices.push_back(ReadVoice((*voices)[i], content::JsonPath(content::JsonPath(path, "voices"), i)));
    }
    if (recipe.layers.empty() && !recipe.music()) Fail(path, "a recipe needs layers or a tune");
    return recipe;
}

}  // namespace

std::string SoundRecipes::LoadFile(const std::filesystem::path& file) {
    std::string error;
    const json j = content::ReadJsonFile(file, error);
    if (!error.empty()) return error;
    return Load(j, file.string());
}

// Reads into a local map and moves it over at the end, so a failed load leaves the earlier recipes
// as they were.
std::string SoundRecipes::Load(const json& j, std::string_view source) {
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    try {
        if (!j.is_object()) Fail("", "expected an object with \"sounds\", found " + engine::fields::Describe(j));
        OnlyKeys(j, "", {"sounds"});
        const auto sounds = j.find("sounds");
        if (sounds == j.end() || !sounds->is_object()) Fail("sounds", "expected an object of clip names");
        for (const auto& [name, entry] : sounds->items()) recipes.emplace(name, ReadRecipe(entry, content::JsonPath("sounds", name)));
    } catch (const Problem& p) {
        return std::string(source) + ": " + content::At(p.path) + p.what;
    }
    recipes_ = std::move(recipes);
    return {};
}

// Null for an unknown clip. The pointer reaches into the map, so it lasts only until the next
// successful Load.
const SoundRecipe* SoundRecipes::Find(std::string_view clip) const {
    const auto it = recipes_.find(clip);
    return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundRecipes::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : recipes_) names.push_back(name);
    return names;
}

// Two sine layers a fourth apart (880 / 660 = 4 / 3). The values go by position, so they depend on
// the order of SoundLayer's fields.
SoundRecipe SoundRecipes::Fallback() {
    SoundRecipe recipe;
    recipe.layers.push_back({Wave::Sine, 660, 660, 0, 0.005f, 0.02f, 0.12f, 0.35f});
    recipe.layers.push_back({Wave::Sine, 880, 880, 0.08f, 0.005f, 0.02f, 0.15f, 0.3f});
    return recipe;
}

// Equal temperament from A4 = 440 Hz, with the octave digit changing at C. Bb2 gives semitone 11 -
// 1 = 10, then (2 - 4) * 12 + 10 - 9 = -23 steps from A4, about 116.5 Hz. Letters are capitals
// only, as a small b means flat.
std::optional<float> SoundRecipes::NoteFrequency(std::string_view note) {
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3) return std::nullopt;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length test must come first: for "C#" i is 2, past the end, and the test stops before
    // note[i] is read. It also refuses "C45", where a character is left over.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return std::nullopt;
    const int octave = note[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

}  // namespace desktop
