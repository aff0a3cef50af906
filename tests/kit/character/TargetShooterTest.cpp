/*
 * Places an enemy rifleman 15 m from a player and checks when its shooter fires, pauses and holds
 * back. SetUp builds the rifleman with a motor, health, a weapon and a gun; RoundsWithin then runs
 * the scene frame by frame and notes the time whenever the count of rounds fired goes up. The
 * tests judge those times together with the player's health and the motor's aiming state. The
 * scene keeps running within a test, so a second RoundsWithin carries on where the first one
 * stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "kit/SupportKitScene.h"
#include "kit/character/TargetShooter.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

// A rifleman 15 m in front of the player, its gun at 10 rounds a second for 5 a round.
class TargetShooterTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter("Player", {0, 0, 0});
        engine::Engine::ConstructionScope scope(engine);
        rifleman = &engine.CreateObject("Rifleman");
        rifleman->SetTag("Enemy");
        rifleman->transform().SetPosition({0, 0, 15});
        rifleman->Add<engine::CapsuleCollider>().center = glm::vec3(0, 1, 0);
        rifleman->Add<engine::PhysicsBody>().kinematic = true;
        rifleman->Add<kit::CharacterMotor>();
        rifleman->Add<kit::CharacterHealth>();
        auto& weaponObject = engine.CreateObject("Rifle", rifleman);
        auto& weapon = weaponObject.Add<kit::Weapon>();
        auto& item = engine.CreateObject("RifleGun", &weaponObject);
        gun = &item.Add<kit::Gun>();
        gun->damage = 5;
        gun->fireRate = 10;
        gun->range = 40;
        item.Activate(false);
        weapon.rightHandItem = &item;
        shooter = &rifleman->Add<kit::TargetShooter>();
        shooter->weapon = &weapon;
        // With no scatter each round is expected to hit, so the player's loss of health follows
        // from the number of rounds.
        shooter->scatter = 0;
    }

    // Game times of the rounds fired within the next `seconds`.
    std::vector<double> RoundsWithin(float seconds) {
        std::vector<double> times;
        const double until = engine.time().gameTime() + seconds;
        // The small margin keeps a rounding error in the summed frame times from adding one more
        // frame at the end.
        while (engine.time().gameTime() + 1e-6 < until) {
            const int before = shooter->roundsFired();
            Step();
            // The time is read after the frame, and a frame adds one entry however many rounds it
            // fired.
            if (shooter->roundsFired() > before) times.push_back(engine.time().gameTime());
        }
        return times;
    }

    kit_test::Character player;
    engine::SceneObject* rifleman = nullptr;
    kit::Gun* gun = nullptr;
    kit::TargetShooter* shooter = nullptr;
};

TEST_F(TargetShooterTest, InSightItFiresBurstsOnceItsReactionDelayHasPassed) {
    const double start = engine.time().gameTime();
    const std::vector<double> rounds = RoundsWithin(5);
    ASSERT_GE(rounds.size(), 6u);
    EXPECT_GE(rounds[0] - start, shooter->reactionDelay - 1e-3);
    EXPECT_LT(rounds[0] - start, shooter->reactionDelay + 2 * kFrame);
    // Rounds 0 to 2 span two gaps of 0.1 s at 10 rounds a second, hence 0.2 s.
    EXPECT_NEAR(rounds[2] - rounds[0], 0.2, 0.03) << "a burst at the gun's own rate";
    EXPECT_GE(rounds[3] - rounds[2], shooter->burstPause - 1e-3) << "then a pause";
    EXPECT_FLOAT_EQ(player.health->health(), 100 - 5.0f * static_cast<float>(rounds.size()));
    EXPECT_TRUE(rifleman->Get<kit::CharacterMotor>()->isAiming());
    EXPECT_GT(glm::dot(rifleman->transform().forward(), glm::vec3(0, 0, -1)), 0.99f) << "it turned to the player";
}

TEST_F(TargetShooterTest, AWallBetweenOrTooFarHoldsItsFire) {
    engine::SceneObject& wall = MakeBox("Wall", "Untagged", {0, 1, 8}, {4, 4, 0.5f});
    EXPECT_TRUE(RoundsWithin(3).empty());
    EXPECT_FALSE(shooter->targetInSight());
    engine.Destroy(wall);
    // With the wall gone, only the distance is left to hold the fire: the player is 15 m off,
    // beyond a range of 10.
    shooter->sightRange = 10;
    EXPECT_TRUE(RoundsWithin(3).empty());
    EXPECT_FLOAT_EQ(player.health->health(), 100);
}

TEST_F(TargetShooterTest, LosingSightStartsTheReactionOver) {
    ASSERT_FALSE(RoundsWithin(1.5f).empty());
    engine::SceneObject& wall = MakeBox("Wall", "Untagged", {0, 1, 8}, {4, 4, 0.5f});
    Step(3);
    EXPECT_FALSE(shooter->targetInSight());
    EXPECT_FALSE(rifleman->Get<kit::CharacterMotor>()->isAiming()) << "the gun goes down";
    engine.Destroy(wall);
    // One frame lets the shooter see the player again. The quiet window then ends two frames short
    // of the reaction delay, so the first round falls in the half second after it.
    Step();
    EXPECT_TRUE(RoundsWithin(shooter->reactionDelay - 2 * kFrame).empty());
    EXPECT_FALSE(RoundsWithin(0.5f).empty());
}

TEST_F(TargetShooterTest, ADeadShooterHoldsItsFire) {
    ASSERT_FALSE(RoundsWithin(1.5f).empty());
    rifleman->Get<kit::CharacterMotor>()->Die();
    EXPECT_TRUE(RoundsWithin(3).empty());
}

}  // namespace
