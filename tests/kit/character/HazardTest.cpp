/*
 * Checks the damage and camera shake that tagged trigger volumes cause. Each test first calls
 * Build with the hazard's tag, then moves the character by Enter and Leave, which step a frame so
 * that physics notices the new place. The tags alone decide whether a volume hurts on entry, on
 * each physics step, or not at all.
 */
#include <gtest/gtest.h>

#include "kit/SupportKitScene.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"

namespace {

// A hazard volume at x = 10; the character walks in and out of it by teleporting, one
// physics step per frame.
class HazardTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void Build(const std::string& hazardTag, const std::string& characterTag = "Player") {
        character = MakeCharacter(characterTag);
        camera = &MakeCamera(*character.motor);
        MakeBox(hazardTag, hazardTag, inside, glm::vec3(4), /*trigger=*/true);
        Step();
    }
    void Enter() { MoveTo(inside); }
    void Leave() { MoveTo(glm::vec3(0)); }
    void MoveTo(glm::vec3 p) {
        character.object->transform().SetPosition(p);
        Step();
    }

    // The box is 4 wide around x = 10, so it spans 8 to 12 and the origin, where Leave() goes, is
    // well outside.
    const glm::vec3 inside{10, 0, 0};
    kit_test::Character character;
    kit::ThirdPersonCamera* camera = nullptr;
};

TEST_F(HazardTest, LaserHurtsOncePerEntryAndShakesTheCamera) {
    Build("Lazer");
    Enter();
    EXPECT_FLOAT_EQ(character.health->health(), 90);
    EXPECT_GT(camera->shakeIntensity(), 0);
    Step(20);
    EXPECT_FLOAT_EQ(character.health->health(), 90) << "staying inside deals nothing more";
    Leave();
    Enter();
    EXPECT_FLOAT_EQ(character.health->health(), 80);
}

TEST_F(HazardTest, GasHurtsEveryPhysicsStepInside) {
    Build("gass");
    Enter();
    // Read after the entering frame, which may already have cost health, so the ten steps below
    // account for exactly 10 * 0.2 = 2.
    const float entered = character.health->health();
    Step(10);
    EXPECT_NEAR(character.health->health(), entered - 10 * 0.2f, 1e-3);
    EXPECT_GT(camera->shakeIntensity(), 0);
    Leave();
    const float left = character.health->health();
    Step(10);
    EXPECT_FLOAT_EQ(character.health->health(), left);
}

TEST_F(HazardTest, OnlyThePlayerIsHurtByHazards) {
    // The same hazard as in the laser test; just the character's tag differs, and the health stays
    // at 100.
    Build("Lazer", "Enemy");
    Enter();
    EXPECT_FLOAT_EQ(character.health->health(), 100);
}

}  // namespace
