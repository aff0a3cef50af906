/*
 * Checks that the on-screen elements follow the state of the scene: aim marker, ammunition text,
 * health bar, navigation marker, hit marker and damage indicator. The fixture gives each scene
 * test a player and a third-person camera; the test then adds the element under test, changes the
 * weapon, health, hits or markers, steps some frames and reads the colour, text, fill or rectangle
 * that results. Hits travel through the engine's HitFeed, which guns write and the hit marker
 * reads. The screen angle of a hit is checked on its own, without a scene.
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
#include "kit/hud/DamageIndicator.h"
#include "kit/hud/HealthBar.h"
#include "kit/combat/HitFeed.h"
#include "kit/hud/HitMarker.h"
#include "kit/hud/NavigationMarker.h"
#include "kit/hud/NavigationMarkerDisplay.h"
#include "kit/combat/HitRecord.h"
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
    // The hook reads the local flag by reference, so each case below changes the answer without
    // setting the hook again.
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
        // Both kinds of box stand in the same place, so only the tag decides whether the marker
        // turns red.
        engine::SceneObject& seen = MakeBox("seen", c.enemyAhead ? "Enemy" : "Untagged", {0, 1.6f, 10});
        Step(2);
        EXPECT_EQ(image.color, c.expected);
        engine.Destroy(seen);
        // A frame after the removal keeps this case's box from being seen by the next one.
        Step();
    }
}

TEST_F(HudTest, AmmoDisplayShowsTheHeldGun) {
    auto& display = engine.CreateObject("Ammo").Add<kit::AmmoDisplay>();
    auto& text = display.object().Add<engine::Text>();
    display.motor = player.motor;
    kit::Weapon& rifle = AddWeapon(player, "rifle");
    Step();
    // The rifle exists but is not in hand yet, and the text stays empty until it is.
    EXPECT_EQ(text.text, "");
    player.motor->TakeWeapon(rifle);
    rifle.gun()->clip = 12;
    // The refill is added to what the rifle already carries: the expected 210 is 90 rounds in
    // reserve plus these 120.
    rifle.gun()->reserve += 120;  // an ammunition refill
    Step();
    EXPECT_EQ(text.text, "12/210");
}

TEST_F(HudTest, HealthBarFollowsItsTargetAndNoticesANewOne) {
    auto& barObject = engine.CreateObject("HealthBar");
    auto& fill = barObject.Add<engine::Image>();
    auto& bar = barObject.Add<kit::HealthBar>();
    bar.target = player.object;
    Step();
    player.health->Deal(25);
    // No frame is stepped between the damage and this check, so the bar has to change during Deal
    // itself: 75 of 100 left gives 0.75.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f) << "told at once";

    kit_test::Character other = MakeCharacter("Player", {5, 0, 0});
    other.health->maxHealth = 200;
    other.health->SetHealth(50);
    bar.target = other.object;
    Step();
    // The new target has 50 of 200, so the bar must divide by that target's own maximum.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
    // The old target drops from 75 to 50 of 100. A bar still listening to it would now show 0.5.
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
    // The middle at 640, 360 belongs to a canvas of 1280 by 720.
    EXPECT_NEAR(placed.center().x, 640, 0.5f);
    EXPECT_NEAR(placed.center().y, 360, 0.5f);

    checkpoint.transform().SetPosition({0, 1.6f, -20});  // behind: pinned to the bottom edge
    Step();
    // Canvas y grows downward, so the bottom edge is at 720 and the marker's centre sits one
    // margin above it.
    EXPECT_NEAR(rect.WorldRect().center().y, 720 - display.edgeMargin, 0.5f);
}

// The route's points switch their markers on one by one and never off: the newest is
// where the player goes, even while the one just cleared is nearer.
TEST_F(HudTest, NavigationMarkerDisplayPointsAtTheRoutesNewestPointNotTheNearest) {
    auto& markerObject = engine.CreateObject("NavMarker");
    markerObject.Add<engine::Image>();
    auto& rect = markerObject.Add<engine::UiRect>();
    markerObject.Add<kit::NavigationMarkerDisplay>().camera = camera;
    auto& cleared = engine.CreateObject("Point1");
    // This point lies straight ahead of the camera, which would put the marker at the middle of
    // the canvas, near x = 640.
    cleared.transform().SetPosition({0, 1.6f, 5});
    cleared.Add<kit::NavigationMarker>().offset = glm::vec3(0);
    Step();
    auto& next = engine.CreateObject("Point2");
    next.transform().SetPosition({12, 1.6f, 30});
    next.Add<kit::NavigationMarker>().offset = glm::vec3(0);
    Step();
    // Following the nearer point would leave x near 640. The newer one is 12 to the right, which
    // moves the marker clearly past that.
    EXPECT_GT(rect.WorldRect().center().x, 660) << "to the right, at the next point";
}

// A hit on an enemy marks the crosshair white for a moment; a killing hit marks it red,
// bigger and for longer, and each has its own sound.
TEST_F(HudTest, HitMarkerShowsHitsAndKillsAndFadesOut) {
    auto& markerObject = engine.CreateObject("HitMarker");
    auto& image = markerObject.Add<engine::Image>();
    auto& rect = markerObject.Add<engine::UiRect>();
    rect.size = {40, 40};
    auto& marker = markerObject.Add<kit::HitMarker>();
    Step();
    EXPECT_EQ(image.color.a, 0) << "nothing hit yet";
    kit::HitFeed& feed = kit::HitFeed::Of(engine);
    // The hit is reported by hand, stamped with the real clock, so no gun is needed to test the
    // marker.
    feed.ReportHit(false, engine.time().realClock());
    Step();
    EXPECT_EQ(image.color.r, 1);
    EXPECT_GT(image.color.a, 0.5f);
    EXPECT_EQ(rect.size, glm::vec2(40, 40));
    Step(20);  // 0.4 s
    EXPECT_EQ(image.color.a, 0) << "gone after its time";
    feed.ReportHit(true, engine.time().realClock());
    Step();
    EXPECT_LT(image.color.g, 0.5f) << "a kill is red";
    // A kill draws the marker at one and a half times its size: 40 becomes 60.
    EXPECT_EQ(rect.size, glm::vec2(60, 60));
    Step(15);  // 0.3 s: a kill stays longer than a hit
    EXPECT_GT(image.color.a, 0);
    // ColorAt is asked directly for an age of 0.6 s, which checks the end of a kill's mark without
    // stepping that far.
    EXPECT_EQ(marker.ColorAt(0.6, true).a, 0);
}

// The player's rounds tell the feed what they struck: enemies only, and whether the hit
// killed (the death reported while the hit is handled).
TEST_F(HudTest, ThePlayersRoundsReportHitsOnEnemiesAndKillingHits) {
    kit::Weapon& rifle = AddWeapon(player, "rifle");
    Step();
    player.motor->TakeWeapon(rifle);
    kit::Gun& gun = *rifle.gun();
    // At 100 rounds a second the wait is 0.01 s, shorter than a 0.02 s frame, so one Step between
    // shots is enough.
    gun.fireRate = 100;
    // The clip is filled to its new size so that no reload gets in the way of the three shots.
    gun.clip = gun.clipSize = 30;
    engine::SceneObject& wall = MakeBox("wall", "Untagged", {0, 1.6f, 10});
    Step();
    ASSERT_TRUE(player.motor->Fire());
    kit::HitFeed& feed = kit::HitFeed::Of(engine);
    EXPECT_EQ(feed.hits(), 0) << "a wall is not a hit";
    engine.Destroy(wall);
    Step();
    engine::SceneObject& enemy = MakeBox("enemy", "Enemy", {0, 1.6f, 10});
    // Survives the first hit and reports its death from inside the second one's OnHit, while the
    // gun is still handling that round. This is how the feed can tell a killing hit from a plain
    // one.
    struct Dies : engine::Behaviour, kit::HitReceiver {
        int left = 2;
        void OnHit(const kit::HitRecord&) override {
            if (--left == 0) kit::HitFeed::Of(engine()).ReportDeath();
        }
    };
    enemy.Add<Dies>();
    Step();
    ASSERT_TRUE(player.motor->Fire());
    EXPECT_EQ(feed.hits(), 1);
    EXPECT_EQ(feed.kills(), 0);
    Step();
    ASSERT_TRUE(player.motor->Fire());
    // A killing hit counts as a hit as well, so the totals are two hits and one kill.
    EXPECT_EQ(feed.hits(), 2);
    EXPECT_EQ(feed.kills(), 1);
}

TEST(DamageIndicatorTest, AHitsArcIsOnTheSideItCameFrom) {
    const glm::vec3 at(10, 0, 10), ahead(0, 0, 1);
    // The source is 1 higher as well as 5 ahead, and the angle is still 0: height does not count.
    EXPECT_NEAR(kit::DamageIndicator::ScreenAngle(at, at + glm::vec3(0, 1, 5), ahead), 0, 1e-3f);
    EXPECT_NEAR(kit::DamageIndicator::ScreenAngle(at, at + glm::vec3(5, 0, 0), ahead), 90, 1e-3f) << "right";
    // Straight behind may come out as 180 or -180, which are the same direction, so the sign is
    // dropped.
    EXPECT_NEAR(std::abs(kit::DamageIndicator::ScreenAngle(at, at + glm::vec3(0, 0, -5), ahead)), 180, 1e-3f) << "behind";
    EXPECT_NEAR(kit::DamageIndicator::ScreenAngle(at, at + glm::vec3(-5, 0, 0), ahead), -90, 1e-3f) << "left";
    // The same source that was at 90 degrees is at 0 once the view turns to it: the angle is
    // relative to the view, not to the world.
    EXPECT_NEAR(kit::DamageIndicator::ScreenAngle(at, at + glm::vec3(5, 0, 0), glm::vec3(1, 0, 0)), 0, 1e-3f)
        << "facing it: ahead";
}

TEST_F(HudTest, DamageShowsItsSideAndLowHealthBeatsTheEdge) {
    auto& hud = engine.CreateObject("DamageIndicator");
    auto& arcObject = engine.CreateObject("Arc", &hud);
    auto& arc = arcObject.Add<engine::Image>();
    auto& edgeObject = engine.CreateObject("Edge", &hud);
    auto& edge = edgeObject.Add<engine::Image>();
    kit::DamageIndicator* indicator = nullptr;
    {
        // The inner block ends the construction scope before the first Step, with the camera, arc
        // and edge already assigned.
        engine::Engine::ConstructionScope scope(engine);
        indicator = &hud.Add<kit::DamageIndicator>();
        indicator->camera = camera;
        indicator->arcs = {engine::Ref<engine::Image>(arc)};
        indicator->vignette = edge;
    }
    Step();
    EXPECT_EQ(indicator->arcs[0]->color.a, 0);
    // A maximum of 400 leaves room for a hit that shows on the edge without bringing health near
    // the low mark.
    player.health->maxHealth = 400;
    player.health->SetHealth(400);
    const glm::vec3 right = player.object->transform().position() + glm::vec3(3, 1, 0);
    player.health->OnHit(kit::HitRecord(right, glm::vec3(0), 20, nullptr, player.object, kit::HitType::Rifle, 0));
    Step();
    EXPECT_GT(arc.color.a, 0.5f);
    // The image's angle is where the arc starts, so half its width is added to get the centre.
    EXPECT_NEAR(arc.angle + indicator->arcDegrees * 0.5f, 90, 1) << "the arc is centred on the right";
    EXPECT_GT(edge.color.a, 0.3f) << "the edge flashes";
    EXPECT_FALSE(indicator->lowOnHealth());
    Step(60);
    EXPECT_EQ(arc.color.a, 0);
    // Health is at 380 of 400, so the edge has no reason to stay once the flash has faded.
    EXPECT_EQ(edge.color.a, 0);
    // The hit took 20 and this takes 300 from 400, which leaves 80, or 0.2 of the maximum.
    player.health->Deal(300);  // 80 of 400 left
    Step(30);
    EXPECT_TRUE(indicator->lowOnHealth());
    EXPECT_GT(edge.color.a, 0.4f) << "below a quarter the edge stays red";
    player.health->SetHealth(400);
    Step();
    EXPECT_FALSE(indicator->lowOnHealth());
}

}  // namespace
