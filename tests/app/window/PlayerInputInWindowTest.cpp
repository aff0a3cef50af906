/*
 * Checks the game's controls from end to end: made-up SDL events go into SDL's queue, the window's
 * frames read them, and the tests look at what changed in the gun, the player, the profile, the
 * panels or the camera. The input helpers only queue events, so nothing happens until Frames runs,
 * and events queued together are read within one frame. The fixture brings each test to the point
 * where play has begun and the mouse is captured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/GameSetup.h"
#include "app/window/GameWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/level/GameManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/PlayerSettings.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/weapons/Gun.h"

// The player's keys, mouse and controller through the window's own SDL event loop: real
// events pushed onto SDL's queue, read by GameWindow::RunFrame as a person's would be, in
// level 1 of the first chapter with the objective closed.
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SC_SOURCE_DIR) / "content";

class PlayerInputInWindowTest : public ::testing::Test {
protected:
    // Declared ahead of the window so that it is destroyed after it.
    engine::Engine engine;
    std::unique_ptr<desktop::GameWindow> window;

    void SetUp() override {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        game::PlayerProfile(engine.settings()).SetChapter(0);
        desktop::WindowOptions options;
        options.contentDir = kContent;
        options.sound = false;
        window = std::make_unique<desktop::GameWindow>(engine, options);
        engine.scenes().Load("GameplayChapter01");
        for (int i = 0; i < 600 && !Shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) ASSERT_TRUE(window->RunFrame());
        ASSERT_TRUE(Shown("LevelCanvas/ObjectivePanel/OkButton"));
        // The objective is closed by a tap sent straight to the UI, not through the event queue,
        // so the setup does not depend on the input under test.
        ASSERT_TRUE(engine.System<engine::UiInput>().TapPath("LevelCanvas/ObjectivePanel/OkButton").acted());
        Frames(10);
        // The captured mouse is the sign that play has begun; it is let go while a panel such as
        // the pause panel is open.
        ASSERT_TRUE(window->mouseCaptured()) << "playing";
        // The tests use the gun without checking it, so a missing one has to stop them here.
        ASSERT_NE(gun(), nullptr);
    }

    // An object that does not exist and one that is not live both count as not shown, so this can
    // be polled while the level is still loading.
    bool Shown(const char* path) const {
        const engine::SceneObject* object = engine.FindByPath(path);
        return object && object->live();
    }
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->RunFrame());
    }
    // Asked of the manager on each call, so no test holds on to an old pointer. Like playerAt, it
    // needs the level's GameManager to exist.
    kit::Gun* gun() const { return game::GameManager::instance->playerGun(); }
    glm::vec3 playerAt() const { return game::GameManager::instance->currentPlayer->transform().position(); }

    // Finds the window through the current GL context, so the game's window has to exist and its
    // context has to be current on this thread.
    static Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    // Fills in both the key code and the scan code, so the event holds good whichever of the two
    // the reader goes by. The key stays down for the game until a matching up event is pushed.
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.windowID = WindowId();
        SDL_PushEvent(&e);
    }
    // The position in the event stays 0, 0; the event stands for a button pressed in play, not for
    // a click on something in the window.
    static void Mouse(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.windowID = WindowId();
        SDL_PushEvent(&e);
    }
    // Only the relative motion is filled in, which is what a captured mouse gives: x grows to the
    // right and y grows downwards.
    static void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = x;
        e.motion.yrel = y;
        e.motion.windowID = WindowId();
        SDL_PushEvent(&e);
    }
    // SDL's controller events carry no window, so none is set, and the controller's id stays 0.
    static void Pad(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // SDL reports an axis only when it changes, so a value stands until the next event for that
    // axis. Sticks run from -32768 to 32767 and triggers from 0 to 32767.
    static void PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        SDL_PushEvent(&e);
    }
    // Down and up are both queued before a frame runs, so the key is already up again by the end
    // of the frame that reads them. Run at least one frame before checking the effect.
    static void Tap(SDL_Keycode key) {
        Key(key, true);
        Key(key, false);
    }
    static void Tap(SDL_GameControllerButton button) {
        Pad(button, true);
        Pad(button, false);
    }
    // A new profile over the engine's settings on each call, so a read sees what the game has
    // stored since the last one.
    game::PlayerProfile profile() { return game::PlayerProfile(engine.settings()); }
    // A missing hint gives a text that no key has, so the comparison fails with a readable message
    // instead of a crash on a null pointer.
    std::string HintOn(const std::string& path) {
        const engine::SceneObject* hint = engine.FindByPath(path + "/KeyHint");
        return hint ? hint->Get<engine::Text>()->text : "(no hint)";
    }
    // Fires until the clip has room for a reload, and lets the gun cool down.
    void EmptySomeRounds() {
        // Each click gets 20 frames to itself; clicks closer together could fall within the gun's
        // rate of fire and be refused.
        for (int i = 0; i < 3; ++i) {
            Mouse(SDL_BUTTON_LEFT, true);
            Mouse(SDL_BUTTON_LEFT, false);
            Frames(20);
        }
        // The reload tests mean something only if a round is really gone from the clip.
        ASSERT_LT(gun()->clip, gun()->clipSize);
    }
};

// A click shorter than a frame used to be lost: the button was read once per frame.
TEST_F(PlayerInputInWindowTest, ClicksWithinOneFrameEachFireOnce) {
    // Each click has to take exactly one round: a clip that starts at 12 must read 11, 10 and 9. A
    // second shot from the same click during the 20 frames of waiting would show up in the next
    // click's count.
    const int before = gun()->clip;
    for (int i = 0; i < 3; ++i) {
        Mouse(SDL_BUTTON_LEFT, true);
        Mouse(SDL_BUTTON_LEFT, false);
        Frames(1);
        EXPECT_EQ(gun()->clip, before - i - 1) << "click " << i + 1;
        Frames(20);  // past the gun's rate of fire
    }
}

TEST_F(PlayerInputInWindowTest, ATapOfTheReloadKeyWithinOneFrameReloads) {
    EmptySomeRounds();
    Key(SDLK_r, true);
    Key(SDLK_r, false);
    // Just one frame, so the reload has to begin in the very frame that reads both the down and
    // the up.
    Frames(1);
    EXPECT_TRUE(gun()->isReloading());
}

// Held keys come from the event loop's own record of downs and ups, not from SDL's
// device state (which pushed events never reach).
TEST_F(PlayerInputInWindowTest, AHeldKeyWalksUntilItGoesUp) {
    const glm::vec3 start = playerAt();
    Key(SDLK_w, true);
    Frames(30);
    const glm::vec3 walked = playerAt();
    EXPECT_GT(glm::distance(start, walked), 0.5f) << "half a second of W";
    Key(SDLK_w, false);
    // Two frames let the release be read and the walk end before the resting place is noted; the
    // 20 frames after that would show any drift.
    Frames(2);
    const glm::vec3 stopped = playerAt();
    Frames(20);
    EXPECT_LT(glm::distance(stopped, playerAt()), 0.01f) << "W let go";
}

TEST_F(PlayerInputInWindowTest, ControllerTriggerAndButtonsWithinOneFrameActOnce) {
    const int before = gun()->clip;
    // By the end of the frame the trigger is back at 0, so code that looked only at its last value
    // would miss the pull.
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frames(1);
    EXPECT_EQ(gun()->clip, before - 1) << "a trigger pulled and let go within one frame fires once";
    Frames(20);
    // Looked at again once the gun could fire anew, to show that the one pull does not go on
    // firing.
    EXPECT_EQ(gun()->clip, before - 1);

    // The shot above has made room in the clip, so the reload has something to do.
    Pad(SDL_CONTROLLER_BUTTON_X, true);
    Pad(SDL_CONTROLLER_BUTTON_X, false);
    Frames(1);
    EXPECT_TRUE(gun()->isReloading()) << "X reloads";
}

TEST_F(PlayerInputInWindowTest, AHeldStickWalksUntilItComesBack) {
    const glm::vec3 start = playerAt();
    // Up is negative on the Y axis of an SDL stick. No further event follows during the 30 frames,
    // so the walk has to live on the remembered value.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward once, then held
    Frames(30);
    EXPECT_GT(glm::distance(start, playerAt()), 0.5f);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    const glm::vec3 stopped = playerAt();
    Frames(20);
    EXPECT_LT(glm::distance(stopped, playerAt()), 0.01f);
}

// Keys held over a panel do not act once the game goes on.
TEST_F(PlayerInputInWindowTest, KeysHeldWhileNotPlayingAreLetGo) {
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    Frames(5);
    ASSERT_TRUE(Shown("LevelCanvas/PausePanel"));
    ASSERT_FALSE(window->mouseCaptured());
    // W goes down while the game is paused, and its up event is sent only after the last
    // measurement. The key is therefore still held when play resumes, and the player must stand
    // still all the same.
    Key(SDLK_w, true);
    Frames(5);
    ASSERT_TRUE(engine.System<engine::UiInput>().TapPath("LevelCanvas/PausePanel/ResumeButton").acted());
    Frames(5);
    const glm::vec3 resumed = playerAt();
    Frames(20);
    EXPECT_LT(glm::distance(resumed, playerAt()), 0.01f) << "W went down over the pause panel";
    Key(SDLK_w, false);
}

// What a touch player has on the HUD, a keyboard and a controller player have too: each
// key or button acts once, as a tap on the HUD button would.
TEST_F(PlayerInputInWindowTest, EveryHudActionHasAKeyAndAControllerButton) {
    // Given as 1 or 0 so that the toggle can be measured in the same way as the counts of
    // supplies.
    const auto autoFire = [&] {
        return engine.FindByPath("LevelCanvas/HUD/AutoShootToggle")->Get<engine::Toggle>()->isOn ? 1 : 0;
    };
    // One HUD action, tried first by key and then by controller. `before` runs ahead of both
    // presses, because the first may undo what the second needs: a health kit heals the player,
    // who has to be hurt again for the next one.
    struct Case {
        const char* what;
        SDL_Keycode key;
        SDL_GameControllerButton pad;
        std::function<int()> measure;
        // The sign also picks what is expected of the second press: a negative change adds up, a
        // positive one marks a toggle that goes back.
        int change;      // per press
        int settle = 2;  // frames until the next press may act (a grenade's throw)
        std::function<void()> before = [] {};
    };
    // A kit is refused at full health.
    const auto hurt = [&] { game::GameManager::instance->playerHealth()->SetHealth(100); };
    // The functions capture the test and its local lambdas by reference, so the table must not
    // outlive this test. The grenade row waits 65 frames where the others wait 2, so that the
    // first throw is over before the second press.
    const Case cases[] = {
        {"ammunition refills", SDLK_t, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, [&] { return profile().AmmoRefill(); }, -1},
        {"health kits", SDLK_h, SDL_CONTROLLER_BUTTON_DPAD_UP, [&] { return profile().HealthKits(); }, -1, 2, hurt},
        {"grenades", SDLK_g, SDL_CONTROLLER_BUTTON_Y, [&] { return profile().Grenades(); }, -1, 65},
        {"auto fire", SDLK_f, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, autoFire, +1},
    };
    // With 5 grenades the key leaves 4 and the controller 3, which is 5 + 2 * -1. Auto fire goes
    // from 0 to 1 by key and back to 0 by controller.
    for (const Case& c : cases) {
        const int before = c.measure();
        c.before();
        Tap(c.key);
        Frames(2);
        EXPECT_EQ(c.measure(), before + c.change) << c.what << " by key";
        Frames(c.settle);
        c.before();
        Tap(c.pad);
        Frames(2);
        // A toggle goes back on its second press.
        EXPECT_EQ(c.measure(), c.change > 0 ? before : before + 2 * c.change) << c.what << " by controller";
        Frames(c.settle);
    }
    EXPECT_EQ(profile().AutoShoot(), 0) << "auto fire switched on and off again, and stored";
    // The reserve begins at 96 and each of the two refills adds 120, which makes 336. Nothing in
    // this test reloads, so no rounds leave the reserve for the clip.
    EXPECT_EQ(gun()->reserve, 96 + 2 * 120) << "both refills reached the gun";
}

TEST_F(PlayerInputInWindowTest, PauseAndTheOffersOfUsedUpSuppliesByKeyAndController) {
    // Each device has to both open and close the panel, so the level is running again when the
    // part about supplies begins.
    Tap(SDLK_ESCAPE);
    Frames(2);
    EXPECT_TRUE(Shown("LevelCanvas/PausePanel"));
    Tap(SDLK_ESCAPE);
    Frames(2);
    EXPECT_FALSE(Shown("LevelCanvas/PausePanel")) << "Esc resumes too";
    Tap(SDL_CONTROLLER_BUTTON_START);
    Frames(2);
    EXPECT_TRUE(Shown("LevelCanvas/PausePanel"));
    Tap(SDL_CONTROLLER_BUTTON_START);
    Frames(2);
    EXPECT_FALSE(Shown("LevelCanvas/PausePanel"));

    // No refills are left, but there is cash, so the offer can be bought further down. UpdateAdons
    // then brings the HUD in line with the changed profile, which puts the AmmoRefillRewarded
    // button on show.
    profile().SetAmmoRefill(0);
    profile().SetTotalCash(1000);
    game::GameManager::instance->UpdateAdons();
    Frames(1);
    ASSERT_TRUE(Shown("LevelCanvas/HUD/AmmoRefillRewarded"));
    Tap(SDLK_t);
    Frames(2);
    ASSERT_TRUE(Shown("LevelCanvas/AmmoAddonPanel")) << "the refill key opens the offer once they are used up";
    // One press must close only the topmost panel. If it also reached the pause button, the pause
    // panel would open as the offer closed.
    Tap(SDLK_ESCAPE);
    Frames(2);
    EXPECT_FALSE(Shown("LevelCanvas/AmmoAddonPanel")) << "Esc closes the offer";
    EXPECT_FALSE(Shown("LevelCanvas/PausePanel")) << "and only the offer: the pause button is under it";
    // Noted before the offer is opened again, so the purchase can be measured as exactly 120 more
    // rounds.
    const int reserve = gun()->reserve;
    Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Frames(2);
    ASSERT_TRUE(Shown("LevelCanvas/AmmoAddonPanel"));
    // Asking for the video records which supply it is for and leaves the offer open, so the same
    // panel can still take the purchase by A.
    Tap(SDLK_v);
    Frames(2);
    EXPECT_EQ(game::GameManager::instance->supplies().option(), "ammo") << "V asks for the offer's video";
    Frames(1);
    ASSERT_TRUE(Shown("LevelCanvas/AmmoAddonPanel"));
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    EXPECT_FALSE(Shown("LevelCanvas/AmmoAddonPanel")) << "A buys";
    EXPECT_EQ(gun()->reserve, reserve + 120);
}

TEST_F(PlayerInputInWindowTest, HintsShowTheKeyOrTheControllersButtonAndFollowARebinding) {
    const std::string refill = "LevelCanvas/HUD/AmmoRefillBtn";
    EXPECT_EQ(HintOn(refill), "T");
    EXPECT_EQ(HintOn("LevelCanvas/HUD/PauseButton"), "ESC");
    // Pressed only to make the controller the device last used, which is what the hints go by; the
    // tap of W below switches them back in the same way.
    Tap(SDL_CONTROLLER_BUTTON_B);
    Frames(1);
    EXPECT_EQ(HintOn(refill), "RB") << "a controller in use";
    EXPECT_EQ(HintOn("LevelCanvas/HUD/PauseButton"), "START");
    Tap(SDLK_w);
    Frames(1);
    EXPECT_EQ(HintOn(refill), "T") << "keys again";

    // An empty string means the rebinding was accepted; otherwise the text is the reason it was
    // not.
    ASSERT_EQ(game::PlayerSettings::Of(engine).Rebind(game::ControlAction::AmmoRefill, "E"), "");
    Frames(1);
    EXPECT_EQ(HintOn(refill), "E");
    // Counted before the old key is tried: T must leave the number as it is, and E must then take
    // exactly one.
    const int refills = profile().AmmoRefill();
    Tap(SDLK_t);
    Frames(2);
    EXPECT_EQ(profile().AmmoRefill(), refills) << "T no longer refills";
    Tap(SDLK_e);
    Frames(2);
    EXPECT_EQ(profile().AmmoRefill(), refills - 1);
}

// The window's share of the settings, changed while the level runs: no restart.
TEST_F(PlayerInputInWindowTest, MouseSensitivityInvertedLookAndFullScreenApplyAtOnce) {
    const kit::ThirdPersonCamera& camera = *game::GameManager::instance->PlayerCamera;
    // The view's direction in degrees, x for the turn and y for the tilt. Looking along (0, 0, 1)
    // gives 0 and 0, looking along (1, 0, 0) gives a turn of 90, and a direction whose y is 0.5
    // gives a tilt of 30.
    const auto heading = [&] {
        const glm::vec3 f = camera.viewRotation() * glm::vec3(0, 0, 1);
        return glm::vec2(glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(f.y)));
    };
    // A plain difference of two headings. The turn jumps from 180 to -180 degrees, so a move
    // across that line would read as nearly a full circle; the small moves here start well away
    // from it.
    const auto turn = [&](int x, int y) {
        const glm::vec2 before = heading();
        MouseMove(x, y);
        Frames(2);
        return heading() - before;
    };
    // The turn at the standard setting is measured first and then serves as the yardstick for the
    // setting of 200, which must double it.
    const float standard = turn(40, 0).x;
    EXPECT_NEAR(standard, 40 * desktop::GameWindow::kMouseDegreesPerPixel, 0.5f);
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine);
    settings.SetMouseSensitivity(200);
    EXPECT_NEAR(turn(40, 0).x, 2 * standard, 0.5f) << "twice as sensitive";
    EXPECT_LT(turn(0, 20).y, 0) << "the mouse moved down looks down";
    settings.SetInvertLook(true);
    EXPECT_GT(turn(0, 20).y, 0) << "inverted";

    settings.SetFullScreen(true);
    Frames(2);
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit and includes the plain full
    // screen flag, so this holds if any of them is set, and the check after F11 needs all of them
    // clear.
    EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Tap(SDLK_F11);
    Frames(2);
    EXPECT_FALSE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The fallback of -1 tells a setting that was never stored from one stored as 0.
    EXPECT_EQ(profile().Setting(game::keys::FullScreen, -1), 0) << "F11 is the same setting";
}

// The first level of a new profile teaches its controls: the first hint names the keys in
// use, and Enter (Confirm) puts it away.
TEST_F(PlayerInputInWindowTest, TheFirstHintNamesTheKeysAndEnterPutsItAway) {
    const char* hint = "LevelCanvas/HUD/FirstTimeHints/Hint";
    // The hint does not come up at once, so frames are run one at a time until it is there, 240 at
    // most.
    for (int i = 0; i < 240 && !Shown(hint); ++i) Frames(1);
    ASSERT_TRUE(Shown(hint));
    EXPECT_EQ(engine.FindByPath("LevelCanvas/HUD/FirstTimeHints/Hint/Text")->Get<engine::Text>()->text,
              "Move with W A S D, look around with the mouse");
    EXPECT_EQ(HintOn(hint), "ENTER");
    // The request is followed by a frame of its own before Enter is pressed, so the picture is
    // taken with the hint still up.
    window->RequestScreenshot(std::filesystem::path(SC_SHOTS_DIR) / "first-hint.png");
    Frames(1);
    Tap(SDLK_RETURN);
    Frames(2);
    EXPECT_FALSE(Shown(hint));
}

}  // namespace
