#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "engine/scene/SceneLoad.h"
#include "engine/ui/Image.h"
#include "game/menu/SupportMenuScene.h"
#include "game/startup/LoadingLevelController.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using menu_test::MenuScene;

class LoadingScreenTest : public ::testing::Test, public MenuScene {
protected:
    LoadingScreenTest() {
        ClaimedAgo(1h);
        Load();
    }
};

TEST_F(LoadingScreenTest, HoldsTheLevelUntilContinueIsTapped) {
    EXPECT_EQ(LoadingLevelController::instance.get(), loading);
    EXPECT_FALSE(continueButton->active());
    loading->TapToContinue();  // before any load: nothing
    loading->LoadLevel("GameplayChapter01");
    EXPECT_TRUE(loadingImage->active());
    EXPECT_FALSE(continueButton->active());
    StepUntilLoaded();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FLOAT_EQ(loading->operations()->progress(), 0.9f);
    EXPECT_FLOAT_EQ(progressBar->fillAmount(), 1.0f) << "held at 0.9 shows as full";
    EXPECT_TRUE(continueButton->active());
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu") << "the menu stays under the loading image";

    loading->TapToContinue();
    Step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "GameplayChapter01");
    EXPECT_NE(engine.Find("Chapter01Level"), nullptr);
}

TEST_F(LoadingScreenTest, ASecondLoadWhileOneRunsIsIgnored) {
    loading->LoadLevel("GameplayChapter01");
    loading->LoadLevel("GameplayChapter02");
    EXPECT_EQ(loading->operations()->sceneName(), "GameplayChapter01");
    EXPECT_TRUE(engine.log().Contains("is not started"));
}

// A scene that is not there, or that fails to build, leaves the menu as it was: the
// loading image goes away, and the next episode can be started.
TEST_F(LoadingScreenTest, AnUnknownOrBrokenSceneLeavesTheMenuIdle) {
    engine.scenes().RegisterPreparer("Broken", [](const std::function<void(float)>&) -> engine::Scenes::Prepared {
        throw std::runtime_error("Broken.json: objects[0]: unknown type");
    });
    for (const char* name : {"GameplayChapter09", "Broken"}) {
        loading->LoadLevel(name);
        StepUntilLoaded();
        Step();
        EXPECT_FALSE(loadingImage->active()) << name;
        EXPECT_FALSE(continueButton->active()) << name;
        EXPECT_FALSE(loading->loading()) << name;
        EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu") << name;
    }
    EXPECT_TRUE(engine.log().Contains("there is no scene \"GameplayChapter09\""));
    EXPECT_TRUE(engine.log().Contains("\"Broken\" could not be loaded"));

    loading->LoadLevel("GameplayChapter02");
    StepUntilLoaded();
    loading->TapToContinue();
    Step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "GameplayChapter02");
}

}  // namespace
}  // namespace game
