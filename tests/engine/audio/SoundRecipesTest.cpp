/*
 * Checks the reading of note names and the loading of sound recipes from JSON. Notes are compared
 * with their known frequencies, and each bad recipe file is loaded over a good one to show that
 * the error names the fault and the good recipe survives.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundRecipes.h"

namespace {

using engine::SoundRecipes;

// In equal temperament each semitone is a factor of 2^(1/12). C4 lies nine semitones below A4, so
// it is 440 * 2^(-9/12), about 261.63; F#3 lies fifteen below and Bb2 twenty-three.
TEST(SoundRecipesTest, NotesAreTunedToConcertPitch) {
    EXPECT_FLOAT_EQ(*SoundRecipes::NoteFrequency("A4"), 440.0f);
    EXPECT_NEAR(*SoundRecipes::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(*SoundRecipes::NoteFrequency("F#3"), 185.0f, 0.01f);
    EXPECT_NEAR(*SoundRecipes::NoteFrequency("Bb2"), 116.54f, 0.01f);
    // A name needs a capital letter of the scale and one octave digit within range; anything else
    // gives an empty result, not a frequency.
    for (const char* bad : {"H4", "C", "C9", "c4", "C#", "C44"}) EXPECT_FALSE(SoundRecipes::NoteFrequency(bad)) << bad;
}

struct BadRecipe {
    const char* json;
    const char* fragment;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedWithWhereAndWhatAndChangesNothing) {
    SoundRecipes recipes;
    // Gives the bad file something to damage. The empty layer is accepted, so a layer may leave
    // out its fields.
    ASSERT_EQ(recipes.Load(R"({"sounds": {"Click": {"layers": [{}]}}})", "sounds.json"), "");
    const std::string error = recipes.Load(GetParam().json, "sounds.json");
    EXPECT_NE(error.find("sounds.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
    EXPECT_NE(recipes.Find("Click"), nullptr) << "a bad file leaves the recipes as they were";
}

// The fragments are matched anywhere in the error, so they hold just the part that identifies the
// fault. In "C4 X9" the first note is good, so the error has to single out the second.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRecipeTest,
    ::testing::Values(BadRecipe{R"([])", "expected an object"}, BadRecipe{R"({"sound": {}})", "unknown key \"sound\""},
                      BadRecipe{R"({"sounds": {"Shot": {}}})", "needs layers or a tune"},
                      BadRecipe{R"({"sounds": {"Shot": {"layers": [{"wave": "buzz"}]}}})", "sounds.Shot.layers[0].wave"},
                      BadRecipe{R"({"sounds": {"Shot": {"layers": [{"volume": 3}]}}})", "from 0"},
                      BadRecipe{R"({"sounds": {"Shot": {"layers": [{"pitch": [10, "high"]}]}}})", "pitch"},
                      BadRecipe{R"({"sounds": {"Tune": {"bpm": 90, "voices": [{"notes": "C4 X9"}]}}})", "\"X9\" is not a note"},
                      BadRecipe{R"({"sounds": {"Tune": {"voices": [{"notes": "C4"}]}}})", "tempo"}));

}  // namespace
