#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <SDL.h>

#include "ScreenshotCheck.h"
#include "game/JournalKinds.h"
#include "support/TempFolder.h"
#include "app/GameSetup.h"
#include "app/bot/Autoplay.h"
#include "app/window/AdScreenPainter.h"
#include "app/window/GameWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/util/Clock.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/PlayerSettings.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/core/Scenes.h"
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
    std::function<void()> beforeFrame;  // a bot at the window
    std::vector<std::string> serviceOverrides;

    void Start(const std::string& scene, int width = 1280, int height = 720) {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        setup.serviceOverrides = serviceOverrides;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        const engine::LoadResult<engine::SceneFile> own = engine::ContentLibrary(kTestContent).Load("WindowCheck");
        ASSERT_TRUE(own) << own.error->ToString();
        engine.scenes().Register("WindowCheck", [file = own.value](engine::Engine& e) { file->Build(e); });
        desktop::WindowOptions options;
        options.width = width;
        options.height = height;
        options.contentDir = kContent;
        options.sound = false;
        options.beforeFrame = beforeFrame;
        window = std::make_unique<desktop::GameWindow>(engine, options);
        engine.scenes().Load(scene);
        RunFor(0.5);
    }
    void RunFor(double seconds) {
        const double end = engine.time().realTime() + seconds;
        while (engine.time().realTime() < end) ASSERT_TRUE(window->RunFrame());
    }
    Picture Shot(const std::string& name) { return window_test::Shot(*window, name); }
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

bool Shown(engine::Engine& engine, const std::string& path) {
    const engine::SceneObject* object = engine.FindByPath(path);
    return object && object->live();
}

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
    const std::vector<window_test::EnemyInView> enemies = check.EnemiesInView(engine);
    EXPECT_EQ(enemies.size(), 4u);
    for (const window_test::EnemyInView& enemy : enemies) EXPECT_TRUE(enemy.shows) << enemy.path;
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
    const int id = ads.Add(
        item, [&] { ++clicked; }, [&] { ++closed; });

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

// The bot plays the shipped game in the window, as `--autoplay` does. The stretches
// between pictures run as the headless program runs them (the same bot, the same engine
// step, 60 frames a second) so the test does not wait out a minute of play in real time;
// each picture is taken after a few window frames in which the bot goes on acting
// through the window's own frame.
class AutoplayScreenshotTest : public WindowScreenshotTest {
protected:
    std::unique_ptr<app::Autoplay> bot;
    bool botHeld = false;  // holds the bot while a screen is photographed

    void StartAutoplay() {
        bot = std::make_unique<app::Autoplay>(engine, 1, 1);
        beforeFrame = [this] {
            if (!botHeld) bot->BeforeFrame();
        };
        // Ads and answers timed by the game's frames, as headless: an ad lasts its seconds of play.
        serviceOverrides = {"timing=frame"};
        Start("StartUp");
    }
    // Plays on without drawing until `ready` holds; a failure if it never did within the time.
    bool PlayUntil(const std::function<bool()>& ready, double gameSeconds) {
        const bool met = Play(ready, gameSeconds);
        if (!met) ADD_FAILURE() << "still in " << engine.scenes().activeSceneName() << " at " << engine.time().realTime() << " s";
        return met;
    }
    void PlayFor(double gameSeconds) {
        Play([] { return false; }, gameSeconds);
    }

private:
    bool Play(const std::function<bool()>& ready, double gameSeconds) {
        // Scene loads wait for their worker at the next frame, as headless, not for the wall clock.
        engine.scenes().SetSteadyLoads(true);
        const double end = engine.time().realTime() + gameSeconds;
        bool met = ready();
        while (!met && engine.time().realTime() <= end) {
            bot->BeforeFrame();
            engine.Step(1.0f / 60);
            met = ready();
        }
        engine.scenes().SetSteadyLoads(false);
        return met;
    }
};

TEST_F(AutoplayScreenshotTest, TheMenuALevelInCombatAndItsResultsShowWhatTheSceneHolds) {
    int levelsStarted = 0;
    const engine::Subscription listener = engine.System<engine::Journal>().Listen([&](const engine::JournalEntry& e) {
        if (e.kind == game::journal::kLevelStart) ++levelsStarted;
    });
    StartAutoplay();

    ASSERT_TRUE(
        PlayUntil([&] { return Shown(engine, "MenuCanvas/MainMenuPanel") && !Shown(engine, "MenuCanvas/DailyRewardPanel"); }, 30))
        << "consent and the daily reward tapped through";
    botHeld = true;
    RunFor(0.4);
    {
        const Picture picture = Shot("menu.png");
        const ScreenshotCheck check(picture);
        EXPECT_EQ(Lines(check.CheckScene(engine)), "");
        const engine::SceneObject* cash = engine.FindByPath("MenuCanvas/UpperBar/CashPill/Cash");
        EXPECT_GT(check.CountNear(engine::UiRect::WorldRectOf(*cash), cash->Get<engine::Text>()->color), 12) << "the cash label";
        const engine::SceneObject* play = engine.FindByPath("MenuCanvas/MainMenuPanel/PlayButton");
        const engine::Text* label = play->GetInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_GT(check.CountNear(engine::UiRect::WorldRectOf(*play), label->color), 12) << "the play button's label";
    }
    botHeld = false;

    // In combat: the first checkpoint's enemies are up and the bot is at them.
    ASSERT_TRUE(PlayUntil(
        [&] {
            return game::GameManager::instance && Shown(engine, "LevelCanvas/HUD") &&
                   !Shown(engine, "LevelCanvas/ObjectivePanel") && engine.time().scale() > 0;
        },
        60));
    ASSERT_TRUE(PlayUntil([&] { return !ScreenshotCheck(Picture{}).EnemiesInView(engine).empty(); }, 30)) << "an enemy in view";
    RunFor(0.3);
    {
        const Picture picture = Shot("level-combat.png");
        const ScreenshotCheck check(picture);
        EXPECT_EQ(Lines(check.CheckScene(engine)), "");
        const std::vector<window_test::EnemyInView> enemies = check.EnemiesInView(engine);
        EXPECT_TRUE(std::any_of(enemies.begin(), enemies.end(), [](const auto& e) { return e.shows; }))
            << enemies.size() << " enemies in view, none in its colour";
    }

    // The results, counted up, before the bot taps "next".
    // The results count up for five seconds; an interstitial may come over them meanwhile.
    const auto adShowing = [&] { return engine.System<services::Services>().adScreen().IsFullScreenShowing(); };
    ASSERT_TRUE(PlayUntil([&] { return Shown(engine, "LevelCanvas/MissionCompPanel"); }, 120)) << "level 1 won";
    const double resultsAt = engine.time().realTime();
    bool sawAd = false;
    ASSERT_TRUE(PlayUntil(
        [&] {
            sawAd = sawAd || adShowing();
            return !adShowing() && (sawAd || engine.time().realTime() - resultsAt >= 5.0);
        },
        30))
        << "the results counted up, and the ad over them watched";
    ASSERT_TRUE(Shown(engine, "LevelCanvas/MissionCompPanel")) << "before the bot taps on";
    botHeld = true;
    RunFor(0.4);
    {
        const Picture picture = Shot("results.png");
        const ScreenshotCheck check(picture);
        EXPECT_EQ(Lines(check.CheckScene(engine)), "");
        EXPECT_TRUE(Shown(engine, "LevelCanvas/MissionCompPanel/NextButton"));
    }
    botHeld = false;
    EXPECT_TRUE(PlayUntil([&] { return levelsStarted == 2; }, 60)) << "next: the second level";
}

// A person at the window: clicks (SDL mouse events through the window's own event loop)
// close the level's objective, Esc opens the pause panel and gives the pointer back, a
// click on "resume" goes on playing with the mouse captured again.
TEST_F(WindowScreenshotTest, ClicksAndEscCarryALevelThroughTheWindowsInput) {
    game::PlayerProfile(engine.settings()).SetChapter(0);
    Start("GameplayChapter01");
    const auto shown = [&](const char* path) { return Shown(engine, path); };
    for (int i = 0; i < 300 && !shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) ASSERT_TRUE(window->RunFrame());
    ASSERT_TRUE(shown("LevelCanvas/ObjectivePanel/OkButton"));
    EXPECT_FALSE(window->mouseCaptured()) << "the objective is read with the pointer free";

    Click(engine::UiRect::WorldRectOf(*engine.FindByPath("LevelCanvas/ObjectivePanel/OkButton")).center());
    RunFor(0.2);
    EXPECT_FALSE(shown("LevelCanvas/ObjectivePanel"));
    EXPECT_TRUE(window->mouseCaptured()) << "playing: the mouse steers";

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.state = SDL_PRESSED;
    esc.key.keysym.sym = SDLK_ESCAPE;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    esc.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&esc);
    RunFor(0.2);
    ASSERT_TRUE(shown("LevelCanvas/PausePanel")) << "Esc pauses";
    EXPECT_FALSE(window->mouseCaptured());

    Click(engine::UiRect::WorldRectOf(*engine.FindByPath("LevelCanvas/PausePanel/ResumeButton")).center());
    RunFor(0.2);
    EXPECT_FALSE(shown("LevelCanvas/PausePanel"));
    EXPECT_TRUE(window->mouseCaptured());
}

// The settings screen in the menu: every row drawn, and a tap along a slider sets its value
// by where it lands.
TEST_F(WindowScreenshotTest, TheMenusSettingsPanelShowsEveryRow) {
    engine.settings().SetString(game::keys::sysString, game::claim_time::Encode(engine::SystemClock().UtcNow()));
    Start("MainMenu");
    Click(engine::UiRect::WorldRectOf(*engine.FindByPath("MenuCanvas/MainMenuPanel/SettingsButton")).center());
    RunFor(0.2);
    ASSERT_TRUE(Shown(engine, "MenuCanvas/SettingsPanel/Box"));
    const engine::Rect volume =
        engine::UiRect::WorldRectOf(*engine.FindByPath("MenuCanvas/SettingsPanel/Box/MusicVolumeRow/Slider"));
    Click({volume.x + volume.width * 0.25f, volume.center().y});
    RunFor(0.1);
    EXPECT_EQ(game::PlayerProfile(engine.settings()).Setting(game::keys::MusicVolume, -1), 25);
    const Picture picture = Shot("settings.png");
    const ScreenshotCheck check(picture);
    EXPECT_EQ(Lines(check.CheckScene(engine)), "");
    EXPECT_EQ(engine.FindByPath("MenuCanvas/SettingsPanel/Box/MusicVolumeRow/Value")->Get<engine::Text>()->text, "25 %");

    // Esc is the menu's back too.
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.state = SDL_PRESSED;
    esc.key.keysym.sym = SDLK_ESCAPE;
    esc.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&esc);
    RunFor(0.1);
    EXPECT_FALSE(Shown(engine, "MenuCanvas/SettingsPanel"));
    EXPECT_TRUE(Shown(engine, "MenuCanvas/MainMenuPanel"));
}

// Today's picture has no particles to thin out: the effects quality sets how much of the
// ground grid is drawn, and the picture shows it at once.
TEST_F(WindowScreenshotTest, TheEffectsQualityChangesThePictureAtOnce) {
    game::PlayerProfile(engine.settings()).SetChapter(0);
    Start("GameplayChapter01");
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine);
    engine.time().SetScale(0);  // the same frame twice
    RunFor(0.1);
    const Picture high = Shot("effects-high.png");
    settings.SetEffectsQuality(0);
    const Picture low = Shot("effects-low.png");
    int differing = 0;
    for (int y = 600; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) differing += glm::length(high.At(x, y) - low.At(x, y)) > 0.01f ? 1 : 0;
    }
    EXPECT_GT(differing, 500) << "the ground grid's lines under the view";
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

// A window opened on a profile another copy of the game holds ends at once, before any
// window shows, with status 1 and the reason.
TEST(WindowProgramTest, ASecondWindowOnAProfileInUseIsRefused) {
    testing_support::TempFolder folder;
    const fs::path shot = folder.path() / "second.png", log = folder.path() / "log.txt";
    auto held = engine::SqliteSettingsStore::Open(folder.path() / "profile.db");
    const std::string command = std::string(SC_PROGRAM) + " --profile " + (folder.path() / "profile.db").string() +
                                " --screenshot " + shot.string() + " --after 0.5 > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1) << command;
    EXPECT_FALSE(fs::exists(shot));
    std::ifstream printed(log);
    const std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("is in use by another copy of the game"), std::string::npos) << text;
}

// `--autoplay` in the window: the bot answers the start-up scene's consent through the
// window's frames, and the summary line comes out as headless.
TEST(WindowProgramTest, TheBotPlaysInTheWindow) {
    testing_support::TempFolder folder;
    const fs::path shot = folder.path() / "autoplay.png", log = folder.path() / "log.txt";
    const std::string command = std::string(SC_PROGRAM) + " --profile " + (folder.path() / "profile.db").string() +
                                " --autoplay --screenshot " + shot.string() + " --after 1.5 > " + log.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(ScreenshotCheck(Picture::Load(shot)).Blank());
    auto profile = engine::SqliteSettingsStore::Open(folder.path() / "profile.db");
    EXPECT_EQ(profile->GetInt(game::keys::PrivacyChecked), 1) << "the consent was accepted";
    std::ifstream printed(log);
    const std::string text((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("autoplay: 0 levels won, 0 lost"), std::string::npos) << text;
}

}  // namespace
