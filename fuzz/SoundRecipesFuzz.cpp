// Feeds any bytes to the window's sound recipes as content/audio/sounds.json: a bad file is
// refused with the file and place and leaves the recipes as they were; a good one gives
// recipes with layers or a tune of notes that have a pitch.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/SoundRecipes.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::SoundRecipes recipes;
    if (!recipes.Load(R"({"sounds": {"Before": {"layers": [{}]}}})", "before.json").empty()) std::abort();
    const std::string error = recipes.Load(fuzzing::AsText(data, size), "audio/sounds.json");
    if (!error.empty()) {
        if (error.rfind("audio/sounds.json", 0) != 0) std::abort();                // names the file
        if (!recipes.Find("Before") || recipes.Names().size() != 1) std::abort();  // a refused file changed them
        return 0;
    }
    for (const std::string& name : recipes.Names()) {
        const engine::SoundRecipe* recipe = recipes.Find(name);
        if (!recipe || (recipe->layers.empty() && !recipe->music())) std::abort();
        for (const engine::MusicVoice& voice : recipe->voices) {
            for (const std::string& step : voice.steps) {
                if (step != "-" && step != "." && !engine::SoundRecipes::NoteFrequency(step)) std::abort();
            }
        }
    }
    return 0;
}
