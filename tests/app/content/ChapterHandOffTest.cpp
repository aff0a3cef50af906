#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/startup/LoadingLevelController.h"
#include "support/ScreenTaps.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// The shipped chapter scenes as the menu hands them over: the loading screen loads the
// chapter with the chosen level in the profile, continue activates it, and the level
// starts: the objective is typed, OK lets the game run and the player stands at its start.
class ChapterHandOffTest : public ::testing::Test {
protected:
    ChapterHandOffTest() {
        app::GameSetupOptions options;
        options.contentDir = kContent;
        options.headless = true;
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and
        // GoogleTest does not allow that in a constructor.
        EXPECT_EQ(app::SetUpGame(engine, options), "");
        profile.SetPrivacyChecked(1);
        // LogText reads these lines back for the failure message.
        engine.log().SetKeepLines(true);
    }
    void Run(double seconds) { test_support::Frames(engine, seconds); }
    // A failed ASSERT in here leaves only this helper. The test itself goes on, so it checks the
    // result of a tap again with its own assertions.
    void Tap(const std::string& path) {
        const engine::TapResult result = test_support::TapWhenFree(engine, path);
        ASSERT_EQ(result.outcome, engine::TapOutcome::Pressed) << result.Describe();
    }
    std::string LogText() {
        std::string text;
        for (const auto& line : engine.log().lines()) text += line.text + "\n";
        return text;
    }
    bool Shown(const std::string& path) { return engine.FindByPath(path) != nullptr; }

    engine::Engine engine;
    // Must stay below engine: members are built in order of declaration, and this one takes the
    // engine's settings.
    game::PlayerProfile profile{engine.settings()};
};

TEST_F(ChapterHandOffTest, TheLoadingScreenOpensTheChosenLevelAndItStarts) {
    struct Case {
        const char* scene;
        int chapter;
        int level;
    };
    // Chapter and level count from 0, so {1, 8} is the ninth level of the second chapter. The last
    // case opens the same scene at its first level, which would show anything left over from the
    // ninth.
    for (const Case c : {Case{"GameplayChapter01", 0, 0}, Case{"GameplayChapter02", 1, 8}, Case{"GameplayChapter02", 1, 0}}) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level + 1));
        // What the episode list does: store the choice, then hand the scene to the loading screen.
        engine.scenes().Load("MainMenu");
        Run(0.5);
        profile.SetChapter(c.chapter);
        profile.SetLevelNo(c.level);
        ASSERT_TRUE(game::LoadingLevelController::instance);
        game::LoadingLevelController::instance->LoadLevel(c.scene);
        // Gives up after 3000 frames, 50 seconds of game time. The sleep adds at least 3 seconds
        // of real time; without it the frames could run out before the worker is done.
        for (int i = 0; i < 3000 && !Shown("LevelLoadingCanvas/LoadingImage/TapToContinue"); ++i) {
            engine.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the scene loads on a worker
        }
        Tap("LevelLoadingCanvas/LoadingImage/TapToContinue");
        ASSERT_EQ(engine.scenes().activeSceneName(), c.scene);

        game::GameManager* level = game::GameManager::instance.get();
        ASSERT_NE(level, nullptr);
        for (int i = 0; i < 600 && !Shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) engine.Step(1.0f / 60);
        ASSERT_TRUE(Shown("LevelCanvas/ObjectivePanel/OkButton")) << LogText();
        const engine::SceneObject* message = engine.FindByPath("LevelCanvas/ObjectivePanel/Message");
        ASSERT_NE(message, nullptr);
        // Compares with the whole text, so the OK button may appear only once the typing has
        // finished.
        EXPECT_EQ(message->Get<engine::Text>()->text, level->ObjTexts.at(static_cast<std::size_t>(c.level)));
        EXPECT_FLOAT_EQ(engine.time().scale(), 0.0f) << "frozen while the objective waits";
        Tap("LevelCanvas/ObjectivePanel/OkButton");
        EXPECT_FLOAT_EQ(engine.time().scale(), 1.0f);
        EXPECT_TRUE(game::GameManager::isAim(engine));
        Run(1.0);

        ASSERT_NE(level->currentPlayer.get(), nullptr);
        EXPECT_TRUE(level->currentPlayer->live());
        // The start points are children in level order. The half unit of tolerance leaves room for
        // the player to settle during the second that has run.
        const glm::vec3 start = level->PlayerPosition->child(static_cast<std::size_t>(c.level)).transform().position();
        EXPECT_LT(glm::distance(level->currentPlayer->transform().position(), start), 0.5f);
        for (std::size_t l = 0; l < level->Levels->childCount(); ++l)
            EXPECT_EQ(level->Levels->child(l).active(), l == static_cast<std::size_t>(c.level)) << "level " << l + 1;
        EXPECT_GT(level->playTime(), 0.5f);
        EXPECT_TRUE(level->playerGun()) << "the selected gun is in hand";
        EXPECT_TRUE(Shown("LevelCanvas/HUD/GrenadeBtn"));
        // The alert overlay belongs to the second chapter's ninth level alone.
        ASSERT_TRUE(level->AlertEffectImage);
        // Compares both ways: the overlay must be on in the second case and off in the other two.
        EXPECT_EQ(level->AlertEffectImage->object().active(), c.chapter == 1 && c.level == 8);
    }
}

// Chapter 1's last episode won: "next" leads back to the menu, the chapter panel shows
// chapter 2 open, and its first episode starts from its episode list.
TEST_F(ChapterHandOffTest, WinningChapterOnesLastEpisodeOpensChapterTwoInTheMenu) {
    profile.SetsysString(game::claim_time::Encode(engine.clock().UtcNow()));  // no daily reward in the way
    profile.SetChapter(0);
    profile.SetLevelNo(4);
    profile.SetLevelsUnlocked(0, 5);
    engine.scenes().Load("GameplayChapter01");
    Run(0.1);
    for (int i = 0; i < 600 && !Shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) engine.Step(1.0f / 60);
    Tap("LevelCanvas/ObjectivePanel/OkButton");
    ASSERT_TRUE(game::GameManager::instance);
    game::GameManager::instance->LevelComplete();
    Run(9.0);  // the stars, the count-up and the cash
    EXPECT_EQ(profile.ChapterUnlocked(), 2);
    Tap("LevelCanvas/MissionCompPanel/NextButton");
    Run(0.5);
    ASSERT_EQ(engine.scenes().activeSceneName(), "MainMenu");
    ASSERT_TRUE(Shown("MenuCanvas/EpisodeSelectionPanel/Chapter1Episodes"));
    Tap("MenuCanvas/EpisodeSelectionPanel/BackButton");
    Run(1.5);  // the progress bars climb before the cards open
    EXPECT_FALSE(Shown("MenuCanvas/ChapterSelectionPanel/Chapter2/Lock"));
    Tap("MenuCanvas/ChapterSelectionPanel/Chapter2");
    EXPECT_EQ(profile.ChapterUnlocked(), 2) << "the panel keeps what the level stored";
    ASSERT_TRUE(Shown("MenuCanvas/EpisodeSelectionPanel/Chapter2Episodes"));
    Tap("MenuCanvas/EpisodeSelectionPanel/Chapter2Episodes/Episode1");
    for (int i = 0; i < 3000 && !Shown("LevelLoadingCanvas/LoadingImage/TapToContinue"); ++i) {
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the scene loads on a worker
    }
    Tap("LevelLoadingCanvas/LoadingImage/TapToContinue");
    EXPECT_EQ(engine.scenes().activeSceneName(), "GameplayChapter02");
    EXPECT_EQ(profile.Chapter(), 1);
    EXPECT_EQ(profile.LevelNo(), 0);
}

}  // namespace
