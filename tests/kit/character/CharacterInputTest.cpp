/*
 * Checks how a character's input turns weapon numbers and scripted button state into actions of
 * its motor. The fixture registers three weapons in the same order in its own list and in the
 * input's, so number n means index n - 1 in both. Tests call SelectWeapon directly, or set the
 * script and Step before looking at the motor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/SupportKitScene.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/input/ScriptedInput.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

class CharacterInputTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter();
        for (const char* name : {"pistol", "rifle", "shotgun"}) {
            kit::Weapon& w = AddWeapon(player, name);
            weapons.push_back(&w);
            // Same order as the fixture's own list, because Held() turns an index there into the
            // number SelectWeapon takes.
            player.input->weapons.emplace_back(&w);
        }
        Step();
    }

    // The number of the weapon held (1-based), 0 for none; checks the hands match.
    int Held() const {
        int held = 0;
        // Runs on past the held weapon, so that the items of the others are checked too.
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const bool active = weapons[i]->rightHandItem->active();
            if (player.motor->weapon() == weapons[i]) {
                EXPECT_TRUE(active) << "the held weapon's item is shown";
                held = static_cast<int>(i) + 1;
            } else {
                EXPECT_FALSE(active) << "weapon " << i + 1 << " is put away";
            }
        }
        return held;
    }

    kit_test::Character player;
    std::vector<kit::Weapon*> weapons;
};

TEST_F(CharacterInputTest, SelectionByNumber) {
    struct Case {
        int number;
        int expectedHeld;
    };
    // Each selection starts from whatever the previous one left.
    const Case cases[] = {{1, 1}, {3, 3}, {2, 2}, {0, 0}, {2, 2}, {4, 0}, {3, 3}, {99, 0}, {-1, 0}};
    // 4 and 99 lie past the three weapons and -1 below them; each empties the hands just as 0
    // does.
    for (const Case& c : cases) {
        player.input->SelectWeapon(c.number);
        EXPECT_EQ(Held(), c.expectedHeld) << "after number " << c.number;
    }
}

TEST_F(CharacterInputTest, ACharacterWithoutAListIgnoresNumbersFromOne) {
    player.motor->TakeWeapon(*weapons[1]);
    // Without a list, 1 and 5 leave the hands as they are, while 0 still empties them.
    player.input->weapons.clear();
    player.input->SelectWeapon(1);
    player.input->SelectWeapon(5);
    EXPECT_EQ(player.motor->weapon(), weapons[1]);
    player.input->SelectWeapon(0);
    EXPECT_EQ(player.motor->weapon(), nullptr);
}

TEST_F(CharacterInputTest, ScriptedInputDrivesTheMotor) {
    player.script->PressWeapon(2);
    player.script->held.move = {0, 1};  // forward, the character's own forward without a camera
    // 50 frames make one second, so the distance walked equals moveSpeed.
    Step(50);
    EXPECT_EQ(player.motor->weapon(), weapons[1]);
    EXPECT_NEAR(player.object->transform().position().z, player.motor->moveSpeed * 1.0f, 0.05f);

    // Held state lasts from frame to frame, so the forward move is cleared before firing.
    player.script->held = {};
    player.script->held.fire = true;
    Step();
    EXPECT_EQ(weapons[1]->gun()->shotsFired(), 1);
    player.script->held.fire = false;
    player.script->PressReload();
    Step();
    EXPECT_TRUE(weapons[1]->gun()->isReloading());
}

}  // namespace
