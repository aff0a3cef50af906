#include <gtest/gtest.h>

#include <string>

#include "kit/SupportKitScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "engine/settings/SettingsStore.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"
#include "kit/input/ScriptedInput.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

// The player at the origin facing +Z with a rifle in hand; the camera behind it looks
// straight ahead along +Z at the height of the pivot.
class ThirdPersonCameraTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter();
        kit::Weapon& rifle = AddWeapon(player, "rifle");
        player.input->weapons.emplace_back(&rifle);
        camera = &MakeCamera(*player.motor);
        camera->offset = {0, 0, -3};
        camera->aimOffset = {0, 0, -1.5f};
        Step();
        // The weapon is taken after one frame, when the character and the camera have started; the
        // gun pointer is fetched once it is in hand.
        player.motor->TakeWeapon(rifle);
        gun = rifle.gun();
    }

    // A target straight ahead of the camera, `distance` from it.
    engine::SceneObject& Ahead(const std::string& tag, float distance) {
        // Uses the camera's position at the time of the call, so step first after moving it. With
        // the camera at z -3, a distance of 10 puts the box at z 7, at the pivot's height of 1.6.
        const float cameraZ = camera->viewPosition().z;
        return MakeBox("target " + tag, tag, {0, 1.6f, cameraZ + distance}, glm::vec3(1, 1, 0.2f));
    }

    kit_test::Character player;
    kit::ThirdPersonCamera* camera = nullptr;
    kit::Gun* gun = nullptr;
};

TEST_F(ThirdPersonCameraTest, FollowsItsTargetOverTheShoulder) {
    player.object->transform().SetPosition({5, 0, 5});
    Step();
    // The player at (5, 0, 5) plus the pivot's height of 1.6 and the offset of -3 along z gives
    // (5, 1.6, 2).
    EXPECT_NEAR(glm::distance(camera->transform().position(), glm::vec3(5, 1.6f, 2)), 0, 1e-3);
}

// A wall behind the character that its head sees over still hides its chest: the camera
// comes in in front of it at once, and goes back out smoothly once it is gone. Cover that
// hides only its legs leaves the camera where it is.
TEST_F(ThirdPersonCameraTest, AWallThatWouldHideTheCharacterPullsTheCameraInAndItEasesOutAfter) {
    Step();
    ASSERT_NEAR(camera->viewPosition().z, -3, 1e-3f);
    engine::SceneObject& cover = MakeBox("cover", "Untagged", {0, 0.5f, -2}, glm::vec3(4, 1.0f, 0.2f));
    Step();
    EXPECT_NEAR(camera->viewPosition().z, -3, 1e-3f) << "knee-high cover hides nothing that matters";
    engine.Destroy(cover);
    engine::SceneObject& wall = MakeBox("wall", "Untagged", {0, 0.7f, -2}, glm::vec3(4, 1.4f, 0.2f));
    Step();
    EXPECT_GT(camera->viewPosition().z, -1.9f) << "in front of the wall";
    for (const float down : {0.0f, 0.75f}) {
        const glm::vec3 body(0, 1.6f - down, 0);
        engine::RayHit hit;
        const glm::vec3 line = body - camera->viewPosition();
        EXPECT_FALSE(engine.System<engine::Physics>().Raycast(camera->viewPosition(), glm::normalize(line), glm::length(line),
                                                              hit, false, player.object))
            << "the camera sees the body " << down << " m below the head";
    }
    engine.Destroy(wall);
    Step();
    const float afterOneFrame = camera->viewPosition().z;
    EXPECT_GT(afterOneFrame, -2.9f) << "not all the way back at once";
    Step(100);
    EXPECT_NEAR(camera->viewPosition().z, -3, 1e-2f) << "and out where it belongs after a while";
}

// Walking along a wall on the right, the camera over the right shoulder would have to come
// right up to the character: it goes behind it instead and stays well back.
TEST_F(ThirdPersonCameraTest, BesideAWallOnTheShouldersSideTheCameraMovesBehindTheCharacter) {
    camera->offset = {1.2f, 0.3f, -3.4f};
    Step(60);
    ASSERT_NEAR(camera->viewPosition().x, 1.2f, 0.05f);
    MakeBox("wall", "Untagged", {0.9f, 1.5f, -2}, glm::vec3(0.2f, 3, 8));
    Step(60);
    EXPECT_LT(camera->viewPosition().x, 0.6f) << "toward the middle";
    EXPECT_LT(camera->viewPosition().z, -2.5f) << "and still well back";
}

TEST_F(ThirdPersonCameraTest, AutoFireNeedsTheSettingAndAnEnemyTag) {
    struct Case {
        int autoShoot;  // -1: key absent
        std::string tag;
        bool fires;
        bool inSight;
    };
    // Only the value 1 turns firing on; 2 does not. The flag follows the tag alone, so "Enemy" and
    // "Head" set it even when nothing is fired.
    const Case cases[] = {
        {1, "Enemy", true, true},  {1, "Head", true, true},       {0, "Enemy", false, true},   {-1, "Head", false, true},
        {2, "Enemy", false, true}, {1, "Untagged", false, false}, {1, "Player", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("AutoShoot " + std::to_string(c.autoShoot) + " on " + c.tag);
        if (c.autoShoot >= 0) engine.settings().SetInt("AutoShoot", c.autoShoot);
        engine::SceneObject& target = Ahead(c.tag, 10);
        // Refilled for each case, so that a missing shot cannot be due to an empty clip.
        gun->clip = 30;
        const int before = gun->shotsFired();
        Step(2);
        EXPECT_EQ(gun->shotsFired() > before, c.fires);
        EXPECT_EQ(camera->enemyInSight(), c.inSight);
        engine.Destroy(target);
        Step(10);  // past the gun's fire interval
        engine.settings().SetInt("AutoShoot", 0);
    }
}

TEST_F(ThirdPersonCameraTest, TheFlagStaysWhenTheRayHitsNothing) {
    engine::SceneObject& enemy = Ahead("Enemy", 10);
    Step();
    ASSERT_TRUE(camera->enemyInSight());
    engine.Destroy(enemy);
    // With the box gone the ray hits nothing and the flag keeps its last value; it takes a hit on
    // something that is no enemy, as below, to clear it.
    Step(3);
    EXPECT_TRUE(camera->enemyInSight());
    Ahead("Untagged", 10);
    Step();
    EXPECT_FALSE(camera->enemyInSight());
}

TEST_F(ThirdPersonCameraTest, NearHitsCountOnlyWhileAiming) {
    engine.settings().SetInt("AutoShoot", 1);
    // The camera off to the side, so that a box 1.5 ahead of it is not between it and
    // the character.
    camera->offset = camera->aimOffset = {1.5f, 0, -3};
    // Both offsets are now equal, so aiming later does not move the camera and only the rule for
    // near hits can change the result.
    Step();
    MakeBox("close enemy", "Enemy", {1.5f, 1.6f, -1.5f}, glm::vec3(1, 1, 0.2f));
    Step(2);
    EXPECT_FALSE(camera->enemyInSight());
    EXPECT_EQ(gun->shotsFired(), 0);

    // Stays held over the following frames, until a test changes it.
    player.script->held.aim = true;
    Step(2);
    EXPECT_TRUE(camera->enemyInSight());
    EXPECT_GT(gun->shotsFired(), 0);
}

TEST_F(ThirdPersonCameraTest, ShakeReachesOnlyTheCamerasFollowingTheCharacter) {
    kit_test::Character other = MakeCharacter("Enemy", {20, 0, 0});
    kit::ThirdPersonCamera& otherCamera = MakeCamera(*other.motor);
    Step();
    // Goes by the motor: only cameras whose target is this motor take the shake, so the second
    // camera stays at 0.
    kit::ThirdPersonCamera::Shake(*player.motor, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(camera->shakeIntensity(), 0.5f);
    EXPECT_FLOAT_EQ(otherCamera.shakeIntensity(), 0);
    // 25 frames of 0.02 s are half of the one-second shake, so 0.5 has faded to 0.25. The 30
    // frames after that bring it to 1.1 s, past the end.
    Step(25);
    EXPECT_NEAR(camera->shakeIntensity(), 0.25f, 0.02f);
    Step(30);
    EXPECT_FLOAT_EQ(camera->shakeIntensity(), 0);
}

// A camera given another character hears that one's jolts from its next frame on, and no
// longer the first one's.
TEST_F(ThirdPersonCameraTest, ARetargetedCameraShakesWithItsNewCharacter) {
    kit_test::Character other = MakeCharacter("Other", {20, 0, 0});
    camera->target = other.motor;
    Step();
    player.motor->Jolt(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(camera->shakeIntensity(), 0);
    other.motor->Jolt(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(camera->shakeIntensity(), 0.5f);
}

}  // namespace
