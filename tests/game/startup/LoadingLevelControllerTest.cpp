#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/SceneLoad.h"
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
    // Whether continue already shows here depends on how fast the worker prepared this
    // tiny scene; the next test holds the load to check when it shows.
    StepUntilLoaded();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FLOAT_EQ(loading->operations()->progress(), 0.9f);
    EXPECT_FLOAT_EQ(progressBar->fillAmount(), 1.0f) << "held at 0.9 shows as full";
    EXPECT_TRUE(continueButton->active());
    EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu") << "the menu stays under the loading image";

    loading->TapToContinue();
    Step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "GameplayChapter01");
    EXPECT_NE(engine.FindByPath("Chapter01Level"), nullptr);
}

// The button shows once the shown progress (the load's / 0.9) reaches 0.95, which can be
// before the load is ready.
TEST_F(LoadingScreenTest, ContinueShowsFromNinetyFivePerCentOfTheShownProgress) {
    // The preparer waits in its own loop while the test steps frames, so both flags are shared
    // between threads and must be atomic. The preparer writes the value it has reported into
    // reached and waits until the test changes it.
    std::atomic<float> reached{0};
    std::atomic<bool> release{false};
    engine.scenes().RegisterPreparer("Slow", [&](const std::function<void(float)>& progress) {
        // A preparation of 0.5 is 0.5 * 0.9 = 0.45 of the raw progress, shown as 0.45 / 0.9 = 0.5,
        // which is below the button's limit of 0.95; the second value is just above it.
        for (const float p : {0.5f, 0.96f}) {
            progress(p);
            reached = p;
            while (reached == p && !release) std::this_thread::sleep_for(1ms);
        }
        while (!release) std::this_thread::sleep_for(1ms);
        return engine::Scenes::Prepared{[](engine::Engine& e) { e.CreateObject("SlowLevel"); }, {}};
    });
    // Sleeping 1 ms a frame gives the preparer real time to run. The limit of 2000 frames keeps a
    // failure from hanging the test, and the extra step lets the button react to the progress just
    // reached.
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(1ms);
        }
        Step();
    };
    loading->LoadLevel("Slow");
    stepUntil([&] { return progressBar->fillAmount() >= 0.49f; });
    EXPECT_NEAR(progressBar->fillAmount(), 0.5f, 1e-4f);
    EXPECT_FALSE(continueButton->active());
    reached = 0;  // on to 0.96 of the preparation: 0.864 raw, 0.96 shown
    stepUntil([&] { return progressBar->fillAmount() >= 0.95f; });
    EXPECT_TRUE(continueButton->active());
    EXPECT_FALSE(loading->operations()->progress() >= 0.9f) << "not ready yet";
    // Up to here the checks are EXPECT and not ASSERT: returning early would leave the preparer
    // waiting for a release that never comes.
    release = true;
    StepUntilLoaded();
    loading->TapToContinue();
    Step();
    EXPECT_NE(engine.FindByPath("SlowLevel"), nullptr);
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
    // The return type is spelled out because the body only throws, and would otherwise be deduced
    // as void.
    engine.scenes().RegisterPreparer("Broken", [](const std::function<void(float)>&) -> engine::Scenes::Prepared {
        throw std::runtime_error("Broken.json: objects[0]: unknown type");
    });
    // One name was never registered, the other has a preparer that throws. Both go through the
    // same controller, so the second pass also shows that the first failure did not leave it busy.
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
