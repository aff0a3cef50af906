/*
 * Checks that the on-screen displays reflect the game: aim marker, ammunition text, health bar and
 * navigation marker. The fixture supplies a character with a camera behind it; each test builds
 * its display object, connects it to that character, camera or a hook, and reads the resulting
 * image, text or rectangle. Most changes show after a Step, because the displays look at their
 * sources per frame, whereas damage reaches the health bar at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/SupportKitScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "kit/KitHooks.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/hud/AimMarker.h"
#include "kit/hud/AmmoDisplay.h"
#include "kit/hud/HealthBar.h"
#include "kit/hud/NavigationMarker.h"
#include "kit/hud/NavigationMarkerDisplay.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

using engine::Color;

class HudTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter();
        camera = &MakeCamera(*player.motor);
        camera->offset = {0, 0, -3};
        Step();
    }

    kit_test::Character player;
    kit::ThirdPersonCamera* camera = nullptr;
};

TEST_F(HudTest, AimMarkerColours) {
    bool aimFlag = false;
    // Captures the local flag by reference, so the loop below can switch aiming without setting
    // the hook again.
    engine.System<kit::KitHooks>().aimFlag = [&aimFlag] { return aimFlag; };
    auto& markerObject = engine.CreateObject("AimMarker");
    auto& image = markerObject.Add<engine::Image>();
    markerObject.Add<kit::AimMarker>().camera = camera;

    struct Case {
        bool aim;
        bool enemyAhead;
        Color expected;
    };
    const Case cases[] = {
        {false, false, Color::Clear()},
        {true, false, Color::White()},
        {true, true, Color::Red()},
        {false, true, Color::Red()},  // the red marker is drawn over the transparent one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("aim ") + (c.aim ? "on" : "off") + ", enemy " + (c.enemyAhead ? "ahead" : "none"));
        aimFlag = c.aim;
        // Without an enemy there is still a box in the same place, so the colour must depend on
        // the tag and not on something merely being ahead.
        engine::SceneObject& seen = MakeBox("seen", c.enemyAhead ? "Enemy" : "Untagged", {0, 1.6f, 10});
        Step(2);
        EXPECT_EQ(image.color, c.expected);
        // Removed, and a frame stepped, so that this case's box is not still ahead in the next
        // one.
        engine.Destroy(seen);
        Step();
    }
}

TEST_F(HudTest, AmmoDisplayShowsTheHeldGun) {
    auto& display = engine.CreateObject("Ammo").Add<kit::AmmoDisplay>();
    auto& text = display.object().Add<engine::Text>();
    display.motor = player.motor;
    kit::Weapon& rifle = AddWeapon(player, "rifle");
    Step();
    // The rifle belongs to the character but is not in hand yet, so the text is empty.
    EXPECT_EQ(text.text, "");
    player.motor->TakeWeapon(rifle);
    rifle.gun()->clip = 12;
    rifle.gun()->reserve += 120;  // an ammunition refill
    Step();
    // Clip, then reserve: the rifle came with 90 in reserve, and 90 + 120 = 210.
    EXPECT_EQ(text.text, "12/210");
}

TEST_F(HudTest, HealthBarFollowsItsTargetAndNoticesANewOne) {
    auto& barObject = engine.CreateObject("HealthBar");
    auto& fill = barObject.Add<engine::Image>();
    auto& bar = barObject.Add<kit::HealthBar>();
    bar.target = player.object;
    Step();
    player.health->Deal(25);
    // No Step comes before this check, so the bar must have been notified by the damage itself: 75
    // of 100 is 0.75.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f) << "told at once";

    kit_test::Character other = MakeCharacter("Player", {5, 0, 0});
    other.health->maxHealth = 200;
    other.health->SetHealth(50);
    // A plain assignment tells the bar nothing; it finds the new target on the next frame and then
    // shows 50 / 200 = 0.25.
    bar.target = other.object;
    Step();
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
    // Leaves the old target at 50 of 100. Were the bar still listening to it, the fill would jump
    // to 0.5.
    player.health->Deal(25);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f) << "the old target is no longer followed";
}

TEST_F(HudTest, NavigationMarkerDisplayTakesThePlayerCameraWhenItHasNone) {
    engine.System<kit::KitHooks>().playerCamera = [this] { return camera; };
    auto& markerObject = engine.CreateObject("NavMarker");
    auto& image = markerObject.Add<engine::Image>();
    auto& rect = markerObject.Add<engine::UiRect>();
    auto& display = markerObject.Add<kit::NavigationMarkerDisplay>();
    Step();
    EXPECT_EQ(display.camera.get(), camera);
    EXPECT_FALSE(image.enabled()) << "nothing to point at";

    auto& checkpoint = engine.CreateObject("checkpoint");
    checkpoint.transform().SetPosition({0, 0.6f, 20});
    checkpoint.Add<kit::NavigationMarker>();
    Step();
    EXPECT_TRUE(image.enabled());
    // Straight ahead of the camera: the middle of the canvas.
    const engine::Rect placed = rect.WorldRect();
    // The canvas is 1280 x 720, so its middle is (640, 360).
    EXPECT_NEAR(placed.center().x, 640, 0.5f);
    EXPECT_NEAR(placed.center().y, 360, 0.5f);

    checkpoint.transform().SetPosition({0, 1.6f, -20});  // behind: pinned to the bottom edge
    Step();
    // Canvas y grows downwards, so the bottom edge is at 720 and the marker's centre sits
    // edgeMargin above it.
    EXPECT_NEAR(rect.WorldRect().center().y, 720 - display.edgeMargin, 0.5f);
}

}  // namespace
