/*
 * Checks bodies flagged as projectiles, which move and report hits like rigid bodies but are kept
 * apart from them by the physics world. Bullets are fired at targets of several kinds, out of a
 * collider, at the floor and at one another, with Recorders noting contacts on the objects
 * involved. Much of the checking rests on worked arithmetic with a 0.1 kg bullet and a 0.02 s
 * step, so changing either moves the expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SupportPhysicsScene.h"

namespace {

using namespace physics_test;
using engine::SceneObject;

class ProjectileTest : public ::testing::Test, protected PhysicsScene {
protected:
    // An enemy bullet: a 0.05 m sphere of 0.1 kg.
    engine::PhysicsBody& Bullet(SceneObject& o, bool gravity = false) {
        // The collider is added before the body, so the sphere is already on the object when the
        // projectile is set up.
        Sphere(o, 0.05f);
        return Add<engine::PhysicsBody>(o, [&](engine::PhysicsBody& rb) {
            rb.projectile = true;
            rb.mass = 0.1f;
            rb.gravity = gravity;
        });
    }
};

// What a bullet may meet: scenery, a moving platform, a loose crate and the player.
struct TargetCase {
    const char* name;
    int kind;  // 0 static, 1 kinematic, 2 dynamic, 3 kinematic capsule (the player)
};

class ProjectileTargetTest : public ProjectileTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ProjectileTargetTest, AFullSpeedBulletStopsAtAThinTargetAndBothSidesHearOfItOnce) {
    SceneObject& target = Object("Target", {20, 0, 0});
    const int kind = GetParam().kind;
    if (kind == 3) {
        // A radius of 0.05 puts the capsule's near side at 19.95, the same as the face of the 0.1
        // m box, so one set of expected numbers fits the four kinds.
        Add<engine::CapsuleCollider>(target, [](engine::CapsuleCollider& c) { c.radius = 0.05f; });
    } else {
        Box(target, {0.1f, 4, 4});
    }
    if (kind == 1 || kind == 3) Body(target, true, false);
    // Heavy enough to stay put: if it took up the whole impulse of 60, it would move at 0.06 m/s.
    // Gravity is off so that it does not drop out of the line of fire.
    if (kind == 2) Body(target, false, false).mass = 1000;
    auto& targetLog = target.Add<Recorder>();
    SceneObject& bullet = Object("Bullet", {0, 0.3f, 0});
    auto& rb = Bullet(bullet);
    auto& bulletLog = bullet.Add<Recorder>();

    rb.ApplyImpulse({60, 0, 0});  // 600 m/s: 12 m a step, 120 times the target's thickness
    // 60 / 0.1 kg. Plain steps would end at x = 12 and then 24, on either side of the target.
    EXPECT_NEAR(rb.velocity().x, 600, 1e-3f) << "impulse / mass";
    StepPhysics(10);

    ASSERT_EQ(bulletLog.collisions["Target"], 1);
    EXPECT_EQ(targetLog.collisions["Bullet"], 1);
    const engine::Contact& hit = bulletLog.hits[0];
    EXPECT_NEAR(hit.contactPoint.x, 19.95f, 0.01f) << "the near face";
    EXPECT_LT(hit.normal.x, -0.99f) << "from the target toward the bullet";
    EXPECT_EQ(hit.object, &target);
    EXPECT_EQ(targetLog.hits[0].collider, bullet.Get<engine::SphereCollider>());
    // Seen from the target, the bullet comes in at its full speed, taken before the hit stopped
    // it.
    EXPECT_NEAR(targetLog.hits[0].relativeVelocity.x, 600, 1e-2f);
    // The near face less the bullet's radius: 19.95 - 0.05.
    EXPECT_NEAR(bullet.transform().position().x, 19.9f, 0.01f) << "rests against it";
    EXPECT_EQ(rb.velocity(), glm::vec3(0));
}

// The last argument names the cases after their targets in the test output; without it they would
// be numbered.
INSTANTIATE_TEST_SUITE_P(Targets, ProjectileTargetTest,
                         ::testing::Values(TargetCase{"Static", 0}, TargetCase{"Kinematic", 1}, TargetCase{"Dynamic", 2},
                                           TargetCase{"Player", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, GravityAndDragMoveItAsTheyMoveARigidBody) {
    SceneObject& shell = Object("Shell", {0, 100, 0});
    auto& rb = Bullet(shell, true);
    rb.drag = 5;
    rb.SetVelocity({10, 0, 0});
    StepPhysics();
    const float dt = engine::Time::kPhysicsStep;
    // The share of speed left after one step of drag: 1 - 5 * 0.02 = 0.9. It applies to the speed
    // gravity has just added as well, so y becomes -9.81 * 0.02 * 0.9, about -0.177 m/s.
    const float keep = 1 - 5 * dt;
    EXPECT_NEAR(rb.velocity().x, 10 * keep, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * dt * keep, 1e-4f);
    // The position moves by the new velocity, not the old one: 9 m/s * 0.02 s = 0.18 m.
    EXPECT_NEAR(shell.transform().position().x, 10 * keep * dt, 1e-4f);
    rb.ApplyForce({0, 0.1f * 50, 0});  // 50 m/s² over the next step
    // Drag and gravity are switched off so that the force alone changes the speed, by 50 * 0.02 =
    // 1 m/s.
    rb.drag = 0;
    rb.gravity = false;
    const float before = rb.velocity().y;
    StepPhysics();
    EXPECT_NEAR(rb.velocity().y, before + 50 * dt, 1e-4f);
}

// A muzzle inside its shooter: the bullet leaves the shooter and strikes what is beyond.
TEST_F(ProjectileTest, ItPassesOutOfAColliderItStartsInsideAndStrikesTheNext) {
    SceneObject& shooter = Object("Shooter", {0, 0, 0});
    Box(shooter, glm::vec3(2));
    SceneObject& wall = Object("Wall", {5, 0, 0});
    Box(wall, {0.1f, 4, 4});
    // Starts at 0.5 inside a box that reaches to x = 1. At 400 m/s a step covers 8 m, so leaving
    // the shooter and meeting the wall at 4.95 fall within the same step.
    SceneObject& bullet = Object("Bullet", {0.5f, 0, 0});
    auto& rb = Bullet(bullet);
    auto& log = bullet.Add<Recorder>();
    rb.ApplyImpulse({40, 0, 0});
    StepPhysics(5);
    EXPECT_EQ(log.collisions["Shooter"], 0);
    EXPECT_EQ(log.collisions["Wall"], 1);
}

TEST_F(ProjectileTest, ItRestsWhereItStruckUntilPushedAgain) {
    SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {50, 1, 50});
    SceneObject& bullet = Object("Bullet", {0, 3, 0});
    auto& rb = Bullet(bullet, true);
    auto& log = bullet.Add<Recorder>();
    // 100 m/s downward, 2 m a step: from 3 to 1, then onto the floor in the second step.
    rb.ApplyImpulse({0, -10, 0});
    StepPhysics(5);
    ASSERT_EQ(log.collisions["Floor"], 1);
    const glm::vec3 rest = bullet.transform().position();
    EXPECT_NEAR(rest.y, 0.05f, 0.01f);
    StepPhysics(20);
    // Compared exactly, with gravity still on: a bullet at rest must not creep, even by a rounding
    // error, until it is given a new velocity.
    EXPECT_EQ(bullet.transform().position(), rest) << "gravity does not sink it into the floor";
    rb.SetVelocity({10, 10, 0});
    StepPhysics();
    EXPECT_GT(bullet.transform().position().y, rest.y);
}

TEST_F(ProjectileTest, ProjectilesHaveNoRigidBodyAndPassThroughOneAnother) {
    engine::PhysicsWorld& world = physics().world();
    SceneObject& a = Object("A", {0, 0, 0});
    auto& ra = Bullet(a);
    auto& log = a.Add<Recorder>();
    SceneObject& b = Object("B", {4, 0, 0});
    auto& rb = Bullet(b);
    // They fly toward each other on one line, 2 m a step. After three steps the first is at 6 and
    // the second at -2, so they must have crossed.
    ra.SetVelocity({100, 0, 0});
    rb.SetVelocity({-100, 0, 0});
    StepPhysics(3);
    EXPECT_EQ(world.projectileCount(), 2u);
    EXPECT_EQ(world.rigidBodyCount(), 0);
    EXPECT_TRUE(log.collisions.empty());
    EXPECT_GT(a.transform().position().x, 4);
    // The query is centred on the first projectile itself, so an empty answer cannot be a matter
    // of distance.
    EXPECT_TRUE(physics().OverlapSphere(a.transform().position(), 1).empty()) << "queries do not see them";

    // Counts and velocity are read without a step in between, so clearing the flag has to move the
    // body over at once; the other one stays a projectile.
    ra.projectile = false;  // back to a rigid body, keeping its speed
    EXPECT_NEAR(ra.velocity().x, 100, 1e-3f);
    EXPECT_EQ(world.rigidBodyCount(), 1);
    EXPECT_EQ(world.projectileCount(), 1u);
}

}  // namespace
