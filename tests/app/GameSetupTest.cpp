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

// The shipped content must always load: a designer's typo fails here, not in front of a player.
TEST(ShippedContentTest, EverySceneAndTemplateIsValid) {
    std::ostringstream out;
    EXPECT_EQ(RunValidate(kContent, out), 0) << out.str();
}

TEST(GameSetupTest, HeadlessStartUpShowsTheWelcomeCash) {
    engine::Engine engine;
    app::GameSetupOptions options;
    options.contentDir = kContent;
    options.headless = true;
    ASSERT_EQ(app::SetUpGame(engine, options), "");

    std::ostringstream transcript;
    app::HeadlessOptions run;
    run.seconds = 0.5;
    EXPECT_EQ(app::HeadlessRunner(engine, transcript).Run(run), 0);
    EXPECT_NE(transcript.str().find("scene \"StartUp\" loaded"), std::string::npos) << transcript.str();

    engine::GameObject* cash = engine.Find("Canvas/Cash");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->GetComponent<engine::Text>()->text, "50");
    EXPECT_EQ(game::PlayerProfile(engine.settings()).TotalCash(), 50);
}

TEST(GameSetupTest, ABadServiceOverrideIsRefusedByName) {
    engine::Engine engine;
    app::GameSetupOptions options;
    options.contentDir = kContent;
    options.serviceOverrides = {"primary.loadSuccessRate=lots"};
    const std::string problem = app::SetUpGame(engine, options);
    EXPECT_NE(problem.find("primary.loadSuccessRate"), std::string::npos) << problem;
}

TEST(GameSetupTest, SameSeedSameTranscript) {
    auto transcriptOf = [](std::uint64_t seed) {
        engine::EngineOptions engineOptions;
        engineOptions.seed = seed;
        engine::Engine engine(std::move(engineOptions));
        app::GameSetupOptions options;
        options.contentDir = kContent;
        options.headless = true;
        EXPECT_EQ(app::SetUpGame(engine, options), "");
        std::ostringstream out;
        app::HeadlessOptions run;
        run.seconds = 1.0;
        app::HeadlessRunner(engine, out).Run(run);
        return out.str();
    };
    EXPECT_EQ(transcriptOf(7), transcriptOf(7));
}

}  // namespace
