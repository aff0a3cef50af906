/*
 * Checks two sources of character input. The keyboard and mouse source is tested by itself: device
 * snapshots are fed in and a Read turns what has gathered into one input state. The bot source is
 * installed on a real character and judged by its effects in the scene, the place it walks to and
 * the rounds that strike an enemy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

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
    kit::DeviceSnapshot snapshot;
    snapshot.keysDown = {"W", "D"};
    snapshot.keysPressed = {"2"};
    snapshot.mouseDelta = {10, 20};  // right and down
    snapshot.rightButton = true;
    keys.Feed(snapshot);
    // Two snapshots before one Read: the 2 pressed in the first and the G in the second must both
    // come out, though neither key is in both.
    keys.Feed({.keysDown = {"W", "D"}, .keysPressed = {"G"}, .rightButton = true});  // a second frame unread

    const kit::InputState state = keys.Read(*player.motor);
    // W and D together give a diagonal of length 1, so each axis is 1 / sqrt(2) = 0.7071 rather
    // than 1.
    EXPECT_NEAR(state.move.x, 0.7071f, 1e-3);
    EXPECT_NEAR(state.move.y, 0.7071f, 1e-3);
    EXPECT_GT(state.look.x, 0) << "mouse right turns right";
    EXPECT_LT(state.look.y, 0) << "mouse down pitches down";
    EXPECT_TRUE(state.aim);
    EXPECT_FALSE(state.fire);
    EXPECT_TRUE(state.grenade) << "presses of unread frames are kept";
    EXPECT_EQ(state.weaponNumber, 2);

    const kit::InputState next = keys.Read(*player.motor);
    EXPECT_FALSE(next.grenade) << "a press is read once";
    // -1 means that no weapon was chosen; 0 would not do, as it puts the weapon away.
    EXPECT_EQ(next.weaponNumber, -1);
    EXPECT_EQ(next.look, glm::vec2(0));
}

TEST_F(InputSourceTest, BotWalksToItsDestinationAndShootsAnEnemyInRange) {
    auto bot = std::make_shared<kit::BotInput>();
    bot->destination = [] { return std::optional<glm::vec3>(glm::vec3(4, 0, 0)); };
    player.input->SetSource(bot);
    // The bot needs a gun in hand before its fire can reach anything, so weapon 1 is taken first.
    player.input->SelectWeapon(1);
    engine::SceneObject& enemy = MakeBox("drone", "Enemy", {6, 1.6f, 12});
    auto& log = enemy.Add<kit_test::HitLog>();

    Step(150);
    const glm::vec3 at = player.object->transform().position();
    // The bot may stop anywhere within arriveDistance; the extra 0.1 allows for the last frames of
    // movement.
    EXPECT_NEAR(glm::distance(at, glm::vec3(4, 0, 0)), 0, bot->arriveDistance + 0.1f);
    EXPECT_FALSE(log.hits.empty()) << "the bot's rounds reach the enemy";
}

}  // namespace
