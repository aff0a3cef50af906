/*
 * Builds a whole game from the content folder with no window and checks what the set-up and a run
 * of some seconds leave behind. The tests that play share one path: set up the engine, run it for
 * a number of seconds, then look at the transcript and at the objects and settings still in the
 * engine. A setting a test needs has to be written before that path starts. The content check and
 * the bad override stop earlier and need no run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/ValidateCommand.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerProfile.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// Sets the engine up as a headless run of the shipped game does and runs it for a while;
// returns the transcript.
std::string RunHeadless(engine::Engine& engine, double seconds) {
    // The caller owns the engine, so it can still look up objects and settings after the run. The
    // checks here are EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    app::GameSetupOptions options;
    options.contentDir = kContent;
    options.headless = true;
    EXPECT_EQ(app::SetUpGame(engine, options), "");
    std::ostringstream transcript;
    app::HeadlessOptions run;
    run.seconds = seconds;
    EXPECT_EQ(app::HeadlessRunner(engine, transcript).Run(run), 0);
    return transcript.str();
}

// The shipped content must always load: a designer's typo fails here, not in front of a player.
TEST(ShippedContentTest, EverySceneAndTemplateIsValid) {
    std::ostringstream out;
    EXPECT_EQ(RunValidate(kContent, out), 0) << out.str();
}

TEST(GameSetupTest, AFirstHeadlessRunWaitsForConsent) {
    engine::Engine engine;
    const std::string transcript = RunHeadless(engine, 8.0);
    EXPECT_NE(transcript.find("scene \"StartUp\" loaded"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("scene \"MainMenu\" loaded"), std::string::npos) << transcript;
    EXPECT_NE(engine.FindByPath("StartUpCanvas/PrivacyPanel"), nullptr);
}

TEST(GameSetupTest, AfterConsentTheStartUpOpensTheMenuWithTheWelcomeCash) {
    engine::Engine engine;
    // Without this flag the run stays in the start-up scene, as the test above shows.
    game::PlayerProfile(engine.settings()).SetPrivacyChecked(1);
    const std::string transcript = RunHeadless(engine, 7.0);
    EXPECT_NE(transcript.find("scene \"MainMenu\" loaded"), std::string::npos) << transcript;
    engine::SceneObject* cash = engine.FindByPath("MenuCanvas/UpperBar/CashPill/Cash");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->Get<engine::Text>()->text, "50");
    EXPECT_EQ(game::PlayerProfile(engine.settings()).TotalCash(), 50);
    EXPECT_NE(engine.FindByPath("AdsManager"), nullptr) << "the ads facade stays across the scene change";
}

TEST(GameSetupTest, ABadServiceOverrideIsRefusedByName) {
    engine::Engine engine;
    app::GameSetupOptions options;
    options.contentDir = kContent;
    // The value is text where a number belongs; the problem returned has to name the setting.
    options.serviceOverrides = {"primary.loadSuccessRate=lots"};
    const std::string problem = app::SetUpGame(engine, options);
    EXPECT_NE(problem.find("primary.loadSuccessRate"), std::string::npos) << problem;
}

TEST(GameSetupTest, SameSeedSameTranscript) {
    auto transcriptOf = [](std::uint64_t seed) {
        engine::EngineOptions engineOptions;
        engineOptions.seed = seed;
        // Each call builds its own engine, so only the seed is shared between the two runs.
        engine::Engine engine(std::move(engineOptions));
        return RunHeadless(engine, 1.0);
    };
    EXPECT_EQ(transcriptOf(7), transcriptOf(7));
}

}  // namespace
