/*
 * Follows the game from its start-up scene to the main menu, for two controllers that can hold
 * that scene. Build registers a small start-up scene and an empty menu, loads the first and runs
 * the controller's first frame; FramesUntilMenu then measures the wait by counting frames.
 * StartUpController asks for consent only when the key is absent and waits in real time, while
 * LoadingAds asks unless the stored value is 1 and waits in game time. Any stored consent or time
 * scale must therefore be set before Build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsRig.h"
#include "game/profile/PlayerProfile.h"
#include "game/startup/LoadingAds.h"
#include "game/startup/StartUpController.h"

namespace game {
namespace {

// A start-up scene with one of the two controllers, its consent panel and loading screen,
// beside an empty "MainMenu". Frames are 1/60 s.
class StartUpScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    template <typename Controller>
    void Build() {
        // The builder runs while the scene is loading and fills the fixture's pointers. They
        // belong to the start-up scene, and the tests read them only before the menu is loaded.
        engine.scenes().Register("StartUp", [this](engine::Engine& e) {
            auto& holder = e.CreateObject("StartUp");
            panel = &e.CreateObject("PrivacyPanel");
            screen = &e.CreateObject("LoadingScreen");
            // Hidden at first, so that a visible loading screen later can only be the controller's
            // doing.
            screen->Activate(false);
            if constexpr (std::is_same_v<Controller, StartUpController>) {
                auto& c = holder.Add<StartUpController>();
                c.PrivacypolicyPanel = panel;
                c.LoadingScreen = screen;
                startUp = &c;
            } else {
                auto& c = holder.Add<LoadingAds>();
                c.privacyPanel = panel;
                loadingAds = &c;
            }
        });
        engine.scenes().Register("MainMenu", [](engine::Engine& e) { e.CreateObject("Menu"); });
        engine.scenes().Load("StartUp");
        engine.Step(kFrame);
        engine.Step(kFrame);  // the controller's first frame
    }
    // Frames until the menu is loaded, or -1 within the limit.
    int FramesUntilMenu(int limit) {
        // Counting starts at 1, so the result times kFrame is the time that passed since the call.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kFrame);
            if (engine.scenes().activeSceneName() == "MainMenu") return i;
        }
        return -1;
    }

    engine::Engine engine;
    PlayerProfile profile{engine.settings()};
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* screen = nullptr;
    StartUpController* startUp = nullptr;
    LoadingAds* loadingAds = nullptr;
};

TEST_F(StartUpScene, AFirstRunWaitsForConsentThenLeavesAfterTheRealTimeWait) {
    Build<StartUpController>();
    EXPECT_TRUE(panel->active());
    EXPECT_FALSE(screen->active());
    EXPECT_EQ(profile.store().GetInt(keys::SplashScreeen, 0), 1) << "written before consent too";
    // 600 frames are 10 s, longer than the 6.55 s wait, so a controller that left without consent
    // would be caught.
    EXPECT_EQ(FramesUntilMenu(600), -1) << "nothing happens before the accept";

    startUp->OK();
    startUp->OK();  // a double tap loads the menu once
    EXPECT_EQ(profile.PrivacyChecked(), 1);
    EXPECT_FALSE(panel->active());
    EXPECT_TRUE(screen->active());
    const std::size_t loads = engine.scenes().loadCount();
    const int frames = FramesUntilMenu(1000);
    // 6.55 s is 393 frames of 1/60 s, with two frames of slack.
    EXPECT_NEAR(frames * kFrame, 6.55f, 2 * kFrame);
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
}

TEST_F(StartUpScene, ALaterRunGoesStraightOnEvenWithTheGameFrozen) {
    profile.SetPrivacyChecked(0);  // only the key's presence counts here
    // The wait must come out the same with a time scale of 0, which shows that it runs on real
    // time.
    engine.time().SetScale(0);
    Build<StartUpController>();
    EXPECT_FALSE(panel->active());
    EXPECT_TRUE(screen->active());
    EXPECT_NEAR(FramesUntilMenu(1000) * kFrame, 6.55f, 3 * kFrame);
}

// The facade made before the start-up scene shows its app-open overlay at once and
// survives the change to the menu.
TEST(StartUpAdsTest, TheAppOpenRequestReachesTheFacade) {
    testing::AdsRig rig;
    rig.MakeFacade();
    rig.Run(1.0);
    // Stored before the scene loads, so the controller goes on without asking.
    PlayerProfile(rig.engine.settings()).SetPrivacyChecked(1);
    rig.engine.scenes().Register("StartUp", [](engine::Engine& e) { e.CreateObject("StartUp").Add<StartUpController>(); });
    rig.engine.scenes().Register("MainMenu", [](engine::Engine& e) { e.CreateObject("Menu"); });
    rig.engine.scenes().Load("StartUp");
    rig.Step();
    rig.Step();
    EXPECT_TRUE(rig.featureOverlay->active());
    // 7 s covers the 6.55 s wait.
    rig.Run(7.0);
    EXPECT_EQ(rig.engine.scenes().activeSceneName(), "MainMenu");
    EXPECT_TRUE(AdsManager::Instance);
}

// LoadingAds reads the consent's value: only a stored 1 goes on; anything else asks.
struct ConsentCase {
    const char* name;
    // When false the key is left absent, and value is not used.
    bool stored;
    int value;
    bool asks;
};

// StartUpScene is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LoadingAdsConsentTest : public StartUpScene, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(LoadingAdsConsentTest, AsksUnlessTheStoredValueIsOne) {
    const ConsentCase& c = GetParam();
    if (c.stored) profile.SetPrivacyChecked(c.value);
    Build<LoadingAds>();
    EXPECT_EQ(panel->active(), c.asks);
    EXPECT_EQ(loadingAds->leaving(), !c.asks);
    if (c.asks) {
        // The wait begins with the accept, so the cases that ask and those that do not are
        // measured alike below.
        loadingAds->privacyOk();
        EXPECT_EQ(profile.PrivacyChecked(), 1);
        EXPECT_FALSE(panel->active());
    }
    // 2.5 s, about 100 frames, 6.3 s, all in game time.
    const int frames = FramesUntilMenu(2000);
    // 2.5 + 100 / 60 + 6.3 is about 10.47 s, or 628 frames, with four frames of slack.
    EXPECT_NEAR(frames * kFrame, 2.5f + 100 * kFrame + 6.3f, 4 * kFrame);
}

// The empty prefix leaves the case name alone after the test's name, so the names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, LoadingAdsConsentTest,
                         ::testing::Values(ConsentCase{"Absent", false, 0, true}, ConsentCase{"Zero", true, 0, true},
                                           ConsentCase{"One", true, 1, false}, ConsentCase{"Two", true, 2, true},
                                           ConsentCase{"Negative", true, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpScene, LoadingAdsStandsStillWhileTheGameIsFrozen) {
    profile.SetPrivacyChecked(1);
    engine.time().SetScale(0);
    Build<LoadingAds>();
    EXPECT_EQ(LoadingAds::instance.get(), loadingAds);
    // 1200 frames are 20 s, almost twice the normal wait, yet a frozen game clock never lets it
    // end.
    EXPECT_EQ(FramesUntilMenu(1200), -1);
}

}  // namespace
}  // namespace game
