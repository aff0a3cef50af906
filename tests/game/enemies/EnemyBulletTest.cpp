/*
 * Fires enemy bullets from a muzzle at scenery, at the player and at a part of a moving body, and
 * checks what each strike leaves behind. A bullet comes from a pool, is pushed along the muzzle's
 * direction and returns to the pool after a strike or at the end of its lifetime. A strike spawns
 * an effect, reports a hit to the receivers on the struck object and can bring the player to zero
 * health, which leads on to the revive offer or the level's failure.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/enemies/EnemyShots.h"
#include "game/enemies/SupportEnemyScene.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterHealth.h"
#include "kit/combat/HitReceiver.h"

namespace {

using enemy_test::EnemyScene;

const engine::TemplateRef kBullet{"EnemyBullet"};

class HitLog : public engine::Behaviour, public kit::HitReceiver {
public:
    // Keeps a copy, since the record is only borrowed for the call and the test reads it after the
    // bullet is gone.
    void OnHit(const kit::HitRecord& hit) override { hits.push_back(hit); }
    std::vector<kit::HitRecord> hits;
};

class EnemyBulletTest : public ::testing::Test {
protected:
    EnemyScene scene{"BulletRange"};

    // A bullet from the muzzle (1 m up, 5 m ahead of the player) toward a point.
    engine::SceneObject* FireAt(glm::vec3 point, float force = game::EnemyShots::kBulletForce) {
        engine::Transform& muzzle = scene.FindByPath("Muzzle").transform();
        // The muzzle has to be turned before the bullet is spawned, because the bullet gets its
        // direction from it.
        muzzle.LookAt(point);
        return game::EnemyShots::SpawnBullet(scene.engine, kBullet, muzzle, force);
    }
};

TEST_F(EnemyBulletTest, ABulletIntoTheSceneryLeavesItsEffectAndGoes) {
    ASSERT_NE(FireAt({0, 1, 30}), nullptr);  // 4000 m/s at the 0.1 m wall 15 m away
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 1);
    scene.Step(3);
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 0) << "no tunnelling, no bounce";
    EXPECT_EQ(scene.LiveCount("BulletHitEffect"), 1);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 100);
    scene.StepGameSeconds(0.6f);
    EXPECT_EQ(scene.LiveCount("BulletHitEffect"), 0) << "the spark fades";
}

// Damage 5 against health 100 and a multiplier of 1: once through the hit, once dealt.
TEST_F(EnemyBulletTest, ABulletHurtsThePlayerTwice) {
    FireAt({0, 1, 0});
    scene.Step(3);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 90);
    // Two deals of damage, but a single hit reaction: only one of them goes through the hit.
    EXPECT_EQ(scene.playerHealth().hitReactionCount(), 1);
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 0);
}

TEST_F(EnemyBulletTest, TheFirstDeathOpensTheReviveOfferOnceAndTheSecondFailsTheLevel) {
    // Built on the scene's own settings, so it reads the same stored revive count that the game
    // writes.
    game::PlayerProfile profile(scene.engine.settings());
    engine::SceneObject& offer = *scene.FindByPath("TestLevel").FindByPath("ReviveOffer");
    // Just enough for one deal of 5: the first brings the health to 0, and the second meets a
    // player who is already dead and must not open another offer or fail the level.
    scene.playerHealth().SetHealth(5);
    FireAt({0, 1, 0});
    scene.Step(3);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 0) << "the direct deal finds the player dead";
    EXPECT_TRUE(offer.active());
    EXPECT_EQ(profile.Revieve(), 1);
    EXPECT_FALSE(scene.level().resultsStarted());

    // Closed by hand, so that an offer found active after the second death could only have been
    // opened again.
    offer.Activate(false);
    scene.playerHealth().SetHealth(5);  // revived
    FireAt({0, 1, 0});
    scene.Step(3);
    EXPECT_FALSE(offer.active());
    EXPECT_TRUE(scene.level().resultsStarted()) << "the level fails";
}

TEST_F(EnemyBulletTest, ADeathAfterTheResultHaveStartedChangesNothing) {
    scene.level().LevelComplete();
    scene.playerHealth().SetHealth(5);
    FireAt({0, 1, 0});
    scene.Step(3);
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 0);
    EXPECT_FALSE(scene.FindByPath("TestLevel").FindByPath("ReviveOffer")->active()) << "no revive offer over the results";
    // The stored count is untouched as well, so a death after the results does not use up the
    // revive.
    EXPECT_EQ(game::PlayerProfile(scene.engine.settings()).Revieve(), 0);
}

TEST_F(EnemyBulletTest, AMissedShotEndsAfterItsLifetimeAndItsBulletIsReused) {
    // The muzzle is 1 m up at z 5, so this point lies right above it and the bullet meets nothing.
    engine::SceneObject* first = FireAt({0, 100, 5});  // straight up
    scene.StepGameSeconds(9.9f);
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 1);
    // 9.9 s and 10.1 s after the shot: the two checks enclose the moment its lifetime ends.
    scene.StepGameSeconds(0.2f);
    EXPECT_EQ(scene.LiveCount("EnemyBullet"), 0);
    EXPECT_EQ(scene.engine.System<engine::ObjectPool>().idleCount("EnemyBullet"), 1u);

    engine::SceneObject* second = FireAt({0, 1, 0});
    EXPECT_EQ(second, first) << "the pool hands the same bullet out again";
    // The reused body must not keep speed from its first flight. Fired from z 5 toward the player
    // at z 0, it moves along negative z.
    EXPECT_NEAR(second->Get<engine::PhysicsBody>()->velocity().z, -4000, 1) << "with a fresh push only";
    scene.StepGameSeconds(9.0f);  // the first flight's timer is long gone; this flight struck
    EXPECT_FLOAT_EQ(scene.playerHealth().health(), 90);
}

// The struck object is the collider's own: a part under a moving body hears the hit, the
// body's root does not; the record carries the bullet as the attacker.
TEST_F(EnemyBulletTest, TheHitGoesToEveryReceiverOfTheStruckColliderObject) {
    engine::SceneObject& robot = scene.engine.CreateObject("Robot");
    robot.transform().SetPosition({3, 0, 10});
    // The part is a child of the body but has the only collider, which makes it the struck object.
    engine::SceneObject& part = scene.engine.CreateObject("GunPart", &robot);
    part.transform().SetPosition({3, 1, 10});
    {
        engine::Engine::ConstructionScope build(scene.engine);
        robot.Add<engine::PhysicsBody>().kinematic = true;
        part.Add<engine::BoxCollider>();
    }
    auto& rootLog = robot.Add<HitLog>();
    auto& partLog = part.Add<HitLog>();
    auto& secondLog = part.Add<HitLog>();
    scene.Step();
    engine::SceneObject* bullet = FireAt({3, 1, 10});
    scene.Step(2);
    ASSERT_EQ(partLog.hits.size(), 1u);
    EXPECT_EQ(secondLog.hits.size(), 1u);
    EXPECT_TRUE(rootLog.hits.empty());
    const kit::HitRecord& hit = partLog.hits[0];
    EXPECT_FLOAT_EQ(hit.Damage, 5);
    // Only the address is compared, so it does not matter that the bullet has already left the
    // scene.
    EXPECT_EQ(hit.Attacker.get(), bullet);
    EXPECT_EQ(hit.Target.get(), nullptr);
    EXPECT_EQ(hit.Type, kit::HitType::Rifle);
    EXPECT_FLOAT_EQ(hit.ReactionDelay, 1.0f);
    EXPECT_EQ(hit.Normal, glm::vec3(0));
    // The part's centre is at z 10 and its box reaches 0.5 m toward the muzzle, giving 9.5. The
    // path from {0, 1, 5} to {3, 1, 10} is nine tenths done at that z, so x is 0.9 x 3 = 2.7.
    EXPECT_NEAR(hit.Position.z, 9.5f, 0.01f) << "where it struck the part's near face";
    EXPECT_NEAR(hit.Position.x, 2.7f, 0.05f);
}

}  // namespace
