#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "ScreenshotCheck.h"
#include "support/TempFolder.h"
#include "app/GameSetup.h"
#include "app/window/AdScreenPainter.h"
#include "app/window/GameWindow.h"
#include "engine/core/Engine.h"
#include "engine/util/Clock.h"
#include "game/profile/PlayerProfile.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "services/Services.h"

namespace {

namespace fs = std::filesystem;
using window_test::Picture;
using window_test::ScreenshotCheck;

const fs::path kContent = fs::path(SC_SOURCE_DIR) / "content";
const fs::path kTestContent = fs::path(SC_SOURCE_DIR) / "tests" / "app" / "window" / "content";

std::string Lines(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += p + "\n";
    return out;
}

// The game set up as the program sets it up, plus this suite's own scene, in a real
// window (under the virtual display CTest gives it). Screenshots land in the build's
// window-shots folder, where the README's pictures are taken from.
class WindowScreenshotTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<desktop::GameWindow> window;

    void Start(const std::string& scene, int width = 1280, int height = 720) {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        const engine::LoadResult<engine::SceneFile> own = engine::ContentLibrary(kTestContent).Load("WindowCheck");
        ASSERT_TRUE(own) << own.error->ToString();
        engine.scenes().Register("WindowCheck", [file = own.value](engine::Engine& e) { file->Build(e); });
        desktop::WindowOptions options;
        options.width = width;
        options.height = height;
        options.contentDir = kContent;
        options.sound = false;
        window = std::make_unique<desktop::GameWindow>(engine, options);
        engine.scenes().Load(scene);
        RunFor(0.5);
    }
    void RunFor(double seconds) {
        const double end = engine.time().realTime() + seconds;
        while (engine.time().realTime() < end) ASSERT_TRUE(window->RunFrame());
    }
    Picture Shot(const std::string& name) {
        fs::create_directories(SC_SHOTS_DIR);
        const fs::path file = fs::path(SC_SHOTS_DIR) / name;
        window->RequestScreenshot(file);
        EXPECT_TRUE(window->RunFrame());
        EXPECT_EQ(window->lastScreenshotError(), "");
        return Picture::Load(file);
    }
    void Click(glm::vec2 canvasPoint) {
        const glm::vec2 p = window->letterbox().ToWindow(canvasPoint);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&e);
        }
        // Queued as a tap and resolved in this frame's UI step, where lastTaps() shows it.
        ASSERT_TRUE(window->RunFrame());
    }
};

TEST_F(WindowScreenshotTest, TheStartUpSceneAsksForConsent) {
    Start("StartUp");
    const Picture picture = Shot("startup.png");
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    const ScreenshotCheck check(picture);
    EXPECT_EQ(Lines(check.CheckScene(engine)), "");
    EXPECT_TRUE(engine.FindByPath("StartUpCanvas/PrivacyPanel")->live());
}

TEST_F(WindowScreenshotTest, TheMenuShowsTheCashBalance) {
    Start("MainMenu");
    const Picture picture = Shot("menu.png");
    const ScreenshotCheck check(picture);
    EXPECT_EQ(Lines(check.CheckScene(engine)), "");
    EXPECT_EQ(engine.FindByPath("MenuCanvas/UpperBar/CashPill/Cash")->Get<engine::Text>()->text, "50");
}

TEST_F(WindowScreenshotTest, ShapesLabelsButtonsAndBarsOfTheTestSceneShow) {
    Start("WindowCheck");
    const Picture picture = Shot("window-check.png");
    const ScreenshotCheck check(picture);
    EXPECT_EQ(Lines(check.CheckScene(engine)), "");
    EXPECT_EQ(engine.FindAllByTag("Enemy").size(), 4u) << "the enemy check looked at every shape";
    // The world-space health bar: its filled 60 % is green, above the sphere.
    const auto bar = [&](engine::Color c) { return check.CountNear({400, 100, 300, 300}, c, 0.2f); };
    EXPECT_GT(bar({0.19f, 0.82f, 0.25f, 1}), 20) << "the filled part of the world-space bar";
    // The radial cooldown: 70 % of a blue disc.
    EXPECT_GT(check.CountNear(engine::UiRect::WorldRectOf(*engine.FindByPath("Canvas/Cooldown")), {0.13f, 0.5f, 0.94f, 1}), 1500);
}

TEST_F(WindowScreenshotTest, ClicksReachButtonsThroughTheEnginesHitTestInCanvasCoordinates) {
    Start("WindowCheck", 960, 720);  // bars above and below: window and canvas points differ
    EXPECT_FLOAT_EQ(window->letterbox().y, 90);
    engine::SceneObject* play = engine.FindByPath("Canvas/Play");
    Click(engine::UiRect::WorldRectOf(*play).center());
    const auto& taps = engine.System<engine::UiInput>().lastTaps();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].Describe(), "pressed Canvas/Play");

    const Picture picture = Shot("window-check-letterboxed.png");
    const ScreenshotCheck check(picture);
    EXPECT_EQ(Lines(check.CheckScene(engine)), "");
    EXPECT_EQ(picture.At(480, 20), glm::vec3(0)) << "the bar above the picture is black";
}

TEST_F(WindowScreenshotTest, AFullScreenAdCoversTheGameAndTakesItsTaps) {
    Start("WindowCheck");
    services::AdScreen& ads = engine.System<services::Services>().adScreen();
    int clicked = 0, closed = 0;
    services::AdScreenItem item;
    item.network = "primary";
    item.format = services::AdKind::Interstitial;
    item.fullScreen = true;
    item.closesAt = ads.now() + 30;
    const int id = ads.Add(item, [&] { ++clicked; }, [&] { ++closed; });

    const Picture picture = Shot("full-screen-ad.png");
    const ScreenshotCheck check(picture);
    EXPECT_GT(check.CountNear(desktop::AdScreenPainter::CloseButton(), {0.92f, 0.92f, 0.92f, 1}, 0.05f), 1000);
    EXPECT_EQ(check.CountNear(engine::UiRect::WorldRectOf(*engine.FindByPath("Canvas/Play")), {0.94f, 0.63f, 0.13f, 1}, 0.1f), 0)
        << "the game's button is covered";

    Click(engine::UiRect::WorldRectOf(*engine.FindByPath("Canvas/Play")).center());
    EXPECT_EQ(clicked, 1) << "a tap on the ad is the ad's";
    EXPECT_TRUE(engine.System<engine::UiInput>().lastTaps().empty()) << "and never the game's button under it";
    Click(desktop::AdScreenPainter::CloseButton().center());
    EXPECT_EQ(closed, 1);
    ads.Remove(id);
}

// A player character takes its input from the window, and the mouse is captured only
// while the game is being played.
TEST_F(WindowScreenshotTest, TheMouseSteersThePlayerOnlyWhileTheGameIsPlayed) {
    Start("WindowCheck");
    EXPECT_FALSE(window->mouseCaptured()) << "a scene without a player leaves the pointer free";
    kit::CharacterInput* input = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        engine::SceneObject& player = engine.CreateObject("Player");
        player.SetTag("Player");
        auto& motor = player.Add<kit::CharacterMotor>();
        input = &player.Add<kit::CharacterInput>();
        engine.CreateObject("PlayerCamera").Add<kit::ThirdPersonCamera>().target = &motor;
    }
    RunFor(0.1);
    ASSERT_NE(input->source(), nullptr) << "the window drives a player nobody else drives";
    EXPECT_TRUE(window->mouseCaptured());

    engine.time().SetScale(0);  // an objective panel or a pause freezes the game
    RunFor(0.1);
    EXPECT_FALSE(window->mouseCaptured());
    engine.time().SetScale(1);
    window->debugView().visible = true;
    RunFor(0.1);
    EXPECT_FALSE(window->mouseCaptured()) << "the debug view needs the pointer";
    window->debugView().visible = false;
    RunFor(0.1);
    EXPECT_TRUE(window->mouseCaptured());
    const Picture picture = Shot("player-camera.png");
    EXPECT_FALSE(ScreenshotCheck(picture).Blank());
}

// The program itself: `sectorclear --screenshot FILE --after SECONDS` plays the start-up
// scene, saves the picture and ends with 0.
TEST(WindowProgramTest, TakesAScreenshotFromTheCommandLine) {
    testing_support::TempFolder folder;
    const fs::path shot = folder.path() / "program.png";
    {
        // Claimed today: no daily reward over the menu.
        auto profile = engine::SqliteSettingsStore::Open(folder.path() / "profile.db");
        profile->SetString(game::keys::sysString, game::claim_time::Encode(engine::SystemClock().UtcNow()));
    }
    const std::string command = std::string(SC_PROGRAM) + " --profile " + (folder.path() / "profile.db").string() +
                                " --scene MainMenu --screenshot " + shot.string() + " --after 0.5 > " +
                                (folder.path() / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Picture picture = Picture::Load(shot);
    const ScreenshotCheck check(picture);
    EXPECT_FALSE(check.Blank());

    // The same scene laid out without a window says where the balance must be.
    engine::Engine engine;
    app::GameSetupOptions setup;
    setup.contentDir = kContent;
    setup.headless = true;
    ASSERT_EQ(app::SetUpGame(engine, setup), "");
    engine.scenes().Load("MainMenu");
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    const engine::SceneObject* cash = engine.FindByPath("MenuCanvas/UpperBar/CashPill/Cash");
    ASSERT_NE(cash, nullptr);
    EXPECT_GT(check.CountNear(engine::UiRect::WorldRectOf(*cash), cash->Get<engine::Text>()->color), 12);
}

}  // namespace
