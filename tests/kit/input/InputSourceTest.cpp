/*
 * Checks the two sources that can drive a character: keyboard with mouse, and a bot. The keyboard
 * tests feed key and mouse events to a KeyboardMouseInput and compare what Read returns; events
 * gather between reads, and a read uses up presses and mouse travel but leaves held keys in force.
 * The bot test plugs a BotInput into the player's input component and lets the scene run, judging
 * it by where the player ends up and what its rounds strike.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include "kit/SupportKitScene.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/input/BotInput.h"
#include "kit/input/KeyboardMouseInput.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

class InputSourceTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter();
        camera = &MakeCamera(*player.motor);
        camera->offset = {0, 0, -3};
        kit::Weapon& rifle = AddWeapon(player, "rifle");
        player.input->weapons.emplace_back(&rifle);
        Step();
    }

    kit_test::Character player;
    kit::ThirdPersonCamera* camera = nullptr;
};

TEST_F(InputSourceTest, KeyboardAndMouse) {
    kit::KeyboardMouseInput keys;
    keys.KeyDown("W");
    keys.KeyDown("D");
    keys.KeyDown("2");
    keys.KeyUp("2");
    keys.AddMouseTravel({10, 20});  // right and down
    keys.KeyDown(kit::KeyboardMouseInput::kMouseRight);
    keys.KeyDown("G");  // a second frame's events, before anything read the first
    keys.AddMouseTravel({5, 0});

    const kit::InputState state = keys.Read(*player.motor);
    // Two keys held together give a diagonal of length 1, not 1.41: each part is 1 / sqrt(2) =
    // 0.7071.
    EXPECT_NEAR(state.move.x, 0.7071f, 1e-3);
    EXPECT_NEAR(state.move.y, 0.7071f, 1e-3);
    EXPECT_FLOAT_EQ(state.look.x, 15 * keys.mouseSensitivity) << "mouse right turns right, all the travel counted";
    EXPECT_LT(state.look.y, 0) << "mouse down pitches down";
    EXPECT_TRUE(state.aim);
    EXPECT_FALSE(state.fire);
    EXPECT_TRUE(state.grenade);
    EXPECT_EQ(state.weaponNumber, 2) << "a key let go before the read still picks";

    // No events came since the first read, so whatever is still set here comes from keys that are
    // held down.
    const kit::InputState next = keys.Read(*player.motor);
    EXPECT_FALSE(next.grenade) << "a press is read once, also while the key stays down";
    // -1 stands for no weapon picked since the last read.
    EXPECT_EQ(next.weaponNumber, -1);
    EXPECT_EQ(next.look, glm::vec2(0));
    EXPECT_TRUE(next.aim) << "held until it goes up";
    EXPECT_NEAR(next.move.y, 0.7071f, 1e-3);
}

// Clicks and taps shorter than a frame: down and up before the read still act once.
TEST_F(InputSourceTest, APressAndReleaseBetweenTwoReadsActsOnce) {
    kit::KeyboardMouseInput keys;
    // The braced list needs one element type, so the plain key names are wrapped as string_view to
    // match the mouse constant.
    for (const std::string_view key : {kit::KeyboardMouseInput::kMouseLeft, std::string_view("R"), std::string_view("C")}) {
        keys.KeyDown(key);
        keys.KeyUp(key);
    }
    const kit::InputState state = keys.Read(*player.motor);
    EXPECT_TRUE(state.fire);
    EXPECT_TRUE(state.reload);
    EXPECT_FALSE(state.block) << "the kit's cover key is Q";
    const kit::InputState next = keys.Read(*player.motor);
    EXPECT_FALSE(next.fire);
    EXPECT_FALSE(next.reload);
}

TEST_F(InputSourceTest, InvertedLookAndReleaseAll) {
    kit::KeyboardMouseInput keys;
    keys.invertY = true;
    keys.AddMouseTravel({0, 20});
    keys.KeyDown("W");
    EXPECT_GT(keys.Read(*player.motor).look.y, 0) << "inverted: mouse down looks up";
    keys.AddMouseTravel({0, 20});
    keys.KeyDown("R");
    // At this point W is held, R is pressed but unread and mouse travel is waiting; all three must
    // be gone from the next read.
    keys.ReleaseAll();
    const kit::InputState state = keys.Read(*player.motor);
    EXPECT_EQ(state.move, glm::vec2(0));
    EXPECT_EQ(state.look, glm::vec2(0));
    EXPECT_FALSE(state.reload);
}

TEST_F(InputSourceTest, BotWalksToItsDestinationAndShootsAnEnemyInRange) {
    auto bot = std::make_shared<kit::BotInput>();
    bot->destination = [] { return std::optional<glm::vec3>(glm::vec3(4, 0, 0)); };
    player.input->SetSource(bot);
    player.input->SelectWeapon(1);
    // The box stands off to the side of the walk to x = 4, so the bot has to turn its aim away
    // from its path.
    engine::SceneObject& enemy = MakeBox("drone", "Enemy", {6, 1.6f, 12});
    auto& log = enemy.Add<kit_test::HitLog>();

    // 150 frames of 0.02 s give the bot 3 s to walk 4 m and open fire.
    Step(150);
    const glm::vec3 at = player.object->transform().position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(4, 0, 0)), 0, bot->arriveDistance + 0.1f);
    EXPECT_FALSE(log.hits.empty()) << "the bot's rounds reach the enemy";
}

}  // namespace
