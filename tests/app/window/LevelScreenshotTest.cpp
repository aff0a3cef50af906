/*
 * Runs the first level in a real game window and judges its pictures by counting pixels. The
 * fixture sets up the game, loads the level, presses the objective's button and keeps the player's
 * motor and camera for the tests. A test then acts through them, runs frames, and either compares
 * two pictures of one held moment or looks for near-white pixels at fixed places. The pixel
 * positions in the tests count on a picture of 1280 x 720.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ScreenshotCheck.h"
#include "app/GameSetup.h"
#include "app/window/GameWindow.h"
#include "app/window/ViewFinder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"
#include "kit/combat/HitFeed.h"

namespace {

namespace fs = std::filesystem;
using window_test::Picture;

const fs::path kContent = fs::path(SC_SOURCE_DIR) / "content";

// Pixels of a window rectangle where two pictures of one moment differ by more than `by`
// (`darker`: only where the first is the darker).
int Differing(const Picture& a, const Picture& b, glm::ivec2 min, glm::ivec2 max, float by, bool darker = false) {
    // The rectangle takes in `min` and leaves out `max`, and is clipped to the size of `a` alone,
    // so `b` has to be at least as large. A rectangle wholly outside the picture gives 0.
    int n = 0;
    for (int y = std::max(min.y, 0); y < std::min(max.y, a.height); ++y) {
        for (int x = std::max(min.x, 0); x < std::min(max.x, a.width); ++x) {
            const glm::vec3 d = b.At(x, y) - a.At(x, y);
            // By default the channel that changed most decides, so a change of hue counts even at
            // equal brightness: a difference of (0, 0, 0.06) passes a limit of 0.04, though its
            // mean is only 0.02.
            const float change = darker ? (d.x + d.y + d.z) / 3 : std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
            if (change > by) ++n;
        }
    }
    return n;
}

// The first level of chapter 1 in a 1280 x 720 window, just after its objective was read,
// the player standing at the start with the pistol in hand.
class LevelScreenshotTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the window, which is built on the engine, goes
    // first.
    engine::Engine engine;
    std::unique_ptr<desktop::GameWindow> window;
    // Both pointers are borrowed from the loaded level and set at the end of SetUp; they hold only
    // as long as that level does.
    kit::CharacterMotor* motor = nullptr;
    kit::ThirdPersonCamera* camera = nullptr;

    void SetUp() override {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        // Chapter and level are chosen before the scene is loaded; chapter 0 goes with the scene
        // GameplayChapter01.
        game::PlayerProfile profile(engine.settings());
        profile.SetChapter(0);
        profile.SetLevelNo(0);
        desktop::WindowOptions options;
        options.contentDir = kContent;
        options.sound = false;
        options.paceFrames = false;
        window = std::make_unique<desktop::GameWindow>(engine, options);
        engine.scenes().SetSteadyLoads(true);
        engine.scenes().Load("GameplayChapter01");
        engine::SceneObject* ok = nullptr;
        // The button is looked up anew after each frame, because it may not exist yet or may exist
        // without being live. The limit of 900 frames turns a panel that never comes into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 900 && !(ok && ok->live()); ++i) {
            ASSERT_TRUE(window->RunFrame());
            ok = engine.FindByPath("LevelCanvas/ObjectivePanel/OkButton");
        }
        ASSERT_TRUE(ok && ok->live());
        ok->Get<engine::Button>()->Press();
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(window->RunFrame());  // the pistol comes to hand
        motor = engine.FindByTag("Player")->Get<kit::CharacterMotor>();
        camera = game::GameManager::instance->PlayerCamera.get();
        ASSERT_TRUE(motor && camera);
    }
    Picture Shot(const std::string& name) { return window_test::Shot(*window, name); }
    // The character's own figure and gun, shown or not (the same moment, held).
    void ShowCharacter(bool shown) {
        engine::SceneObject& player = *engine.FindByTag("Player");
        player.FindByPath("Model")->Activate(shown);
        for (std::size_t i = 0; i < player.childCount(); ++i)
            if (player.child(i).name() != "Model") player.child(i).Activate(shown);
    }
    glm::vec2 OnScreen(glm::vec3 world) {
        const desktop::ViewPose view = desktop::ViewFinder::Find(engine);
        const glm::vec4 clip = view.Projection(16.0f / 9.0f) * view.ViewMatrix() * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * 1280.0f, (0.5f - ndc.y * 0.5f) * 720.0f};
    }
};

// Over the shoulder, the character keeps clear of the middle of the view while it walks.
TEST_F(LevelScreenshotTest, WalkingTheCharacterCoversLittleOfTheMiddleThirdOfTheView) {
    // The move is asked for again before each frame, along the heading the view has at that time,
    // so that the character is in mid-walk when the picture is taken.
    for (int i = 0; i < 80; ++i) {
        motor->Move(motor->viewHeading() * glm::vec3(0, 0, 1));
        ASSERT_TRUE(window->RunFrame());
    }
    // With the clock held, the two pictures differ by the hidden character alone; otherwise
    // anything that moved between them would count as covered too.
    window->clock().SetHeld(true);
    window->renderSettings().shadows = false;  // its shadow is not the character
    motor->Move(motor->viewHeading() * glm::vec3(0, 0, 1));
    const Picture walking = Shot("walking.png");
    ShowCharacter(false);
    const Picture empty = Shot("walking-without.png");
    ShowCharacter(true);
    // The middle third runs from column 426 up to, not including, 853 over the full height, about
    // 307200 pixels, so the limit of 15% below is about 46080 of them.
    const int covered = Differing(walking, empty, {1280 / 3, 0}, {2 * 1280 / 3, 720}, 0.04f);
    const float share = static_cast<float>(covered) / (1280.0f / 3 * 720);
    // Without this check the test would also pass if the character were out of view or hiding it
    // changed nothing, since the share would then be 0.
    EXPECT_GT(covered, 0) << "the character is in the picture at all";
    EXPECT_LT(share, 0.15f) << fmt::format("the character covers {:.1f}% of the middle third", share * 100);
    fmt::print("walking, the character covers {:.1f}% of the middle third of the view\n", share * 100);
}

// A round that strikes an enemy marks the crosshair with a cross that the crosshair itself
// does not have.
TEST_F(LevelScreenshotTest, AHitOnAnEnemyShowsTheHitMarker) {
    const glm::vec2 centre(640, 360);
    // Counts near-white pixels in four patches of 7 x 7, each 12 pixels across and 12 down from
    // the centre; the upper left one covers x 625 to 631 and y 345 to 351. That is 196 pixels in
    // all. The darkest channel has to pass the limit, so a bright but coloured pixel does not
    // count.
    const auto markerPixels = [&](const Picture& p) {
        int white = 0;
        for (const glm::vec2 corner : {glm::vec2(-12, -12), glm::vec2(12, -12), glm::vec2(-12, 12), glm::vec2(12, 12)}) {
            for (int y = -3; y <= 3; ++y)
                for (int x = -3; x <= 3; ++x) {
                    const glm::vec3 c =
                        p.At(static_cast<int>(centre.x + corner.x) + x, static_cast<int>(centre.y + corner.y) + y);
                    if (std::min({c.x, c.y, c.z}) > 0.85f) ++white;
                }
        }
        return white;
    };
    // The picture without a hit is the control: it shows that neither the crosshair nor the scene
    // behind it is white where the mark will be.
    const Picture before = Shot("before-hit.png");
    EXPECT_EQ(markerPixels(before), 0) << "no mark before a hit";
    // An enemy right where the crosshair points.
    engine::SceneObject& enemy = engine.CreateObject("Target");
    enemy.SetTag("Enemy");
    // Nine units along the camera's own line of sight, not the player's, because the crosshair is
    // in the middle of the camera's view.
    enemy.transform().SetPosition(camera->viewPosition() + camera->viewRotation() * glm::vec3(0, 0, 9));
    {
        engine::Engine::ConstructionScope scope(engine);
        enemy.Add<engine::BoxCollider>().size = glm::vec3(2);
    }
    ASSERT_TRUE(window->RunFrame());
    const int hitsBefore = kit::HitFeed::Of(engine).hits();
    // Firing is tried on each frame, as one call need not give a hit at once. The loop ends with
    // the first new hit, so the picture is taken while the mark is fresh.
    for (int i = 0; i < 30 && kit::HitFeed::Of(engine).hits() == hitsBefore; ++i) {
        motor->Fire();
        ASSERT_TRUE(window->RunFrame());
    }
    ASSERT_GT(kit::HitFeed::Of(engine).hits(), hitsBefore) << "the round struck it";
    EXPECT_GT(markerPixels(Shot("hit-marker.png")), 20) << "a white cross over the crosshair";
}

}  // namespace
