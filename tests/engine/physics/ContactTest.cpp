/*
 * Checks contact reports and the motion of ordinary rigid bodies. Objects get colliders, bodies
 * and a Recorder, which notes contacts by the other object's name and keeps their details; the
 * tests then step the physics and read both sides' notes. Later cases cover changes made between
 * steps, forces that last one step, and bodies fast enough to jump over a thin target within a
 * single step.
 */
#include <gtest/gtest.h>

#include "engine/physics/SupportPhysicsScene.h"

namespace {

using namespace physics_test;
using engine::SceneObject;

class CollisionTest : public ::testing::Test, protected PhysicsScene {};

TEST_F(CollisionTest, FallingBallReportsItsFirstContactOnceToBothSides) {
    SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    auto& floorLog = floor.Add<Recorder>();
    SceneObject& ball = Object("Ball", {2, 1, 3});
    Sphere(ball, 0.5f);
    Body(ball);
    auto& ballLog = ball.Add<Recorder>();

    // The ball's centre drops from 1 to 0.5, which takes about a third of a second. The remaining
    // steps keep it lying on the floor, where a contact reported once per step would push the
    // counts past 1.
    StepPhysics(100);  // falls, lands, rests
    ASSERT_EQ(ballLog.collisions["Floor"], 1);
    ASSERT_EQ(floorLog.collisions["Ball"], 1);

    const engine::Contact& hit = ballLog.hits[0];
    EXPECT_NEAR(hit.contactPoint.x, 2, 0.05f);
    EXPECT_NEAR(hit.contactPoint.y, 0, 0.05f);  // the floor's top face
    EXPECT_NEAR(hit.contactPoint.z, 3, 0.05f);
    EXPECT_GT(hit.normal.y, 0.99f) << "points from the floor toward the ball";
    // Velocity is that of the other side seen from the receiver, so it points up here. A fall of
    // half a metre ends at about 3 m/s, well above the limit.
    EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "the floor comes up at the falling ball";
    EXPECT_EQ(hit.object, &floor);
    // The floor has a collider but no body, so the ball's report carries null; the floor's own
    // report names the ball's body.
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_EQ(floorLog.hits[0].body, ball.Get<engine::PhysicsBody>());
    EXPECT_LT(floorLog.hits[0].normal.y, -0.99f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(CollisionTest, BallOfACompoundBodyNamesThePartThatTouchedAndTheBodyObject) {
    SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    auto& floorLog = floor.Add<Recorder>();
    SceneObject& robot = Object("Robot", {0, 3, 0});
    // The body sits on the parent, which has no collider of its own; the shapes come from the
    // children.
    Body(robot);
    SceneObject& head = Object("Head", {0, 4, 0}, &robot);
    Box(head, glm::vec3(0.5f));
    SceneObject& legs = Object("Legs", {0, 2, 0}, &robot);
    Box(legs, glm::vec3(1.0f));
    StepPhysics(120);
    // Counts go by the part that touched. The legs reach down to y = 1.5 and the head to 3.75, so
    // the legs land first and hold the head clear of the floor.
    EXPECT_EQ(floorLog.collisions["Legs"], 1);
    EXPECT_EQ(floorLog.collisions["Head"], 0);
    ASSERT_FALSE(floorLog.hits.empty());
    // The contact's object is the one that owns the body, not the part whose collider was hit.
    EXPECT_EQ(floorLog.hits[0].object, &robot);
    EXPECT_NEAR(legs.transform().position().y, 0.5f, 0.08f) << "children ride on the body";
}

TEST_F(CollisionTest, SwitchesAndImpulsesTakeEffectAtOnce) {
    // A barrier piece: kinematic and weightless in place, then knocked loose.
    SceneObject& piece = Object("Piece", {0, 5, 0});
    Box(piece, glm::vec3(0.5f));
    auto& rb = Body(piece, true, false);
    rb.mass = 2;
    StepPhysics(10);
    EXPECT_NEAR(piece.transform().position().y, 5, 1e-4f);
    rb.gravity = true;
    rb.kinematic = false;
    // Given without a step after the switch from kinematic, so the new state must already count:
    // 20 / 2 = 10 m/s.
    rb.ApplyImpulse({0, 20, 0});
    EXPECT_NEAR(rb.velocity().y, 10, 1e-3f) << "impulse / mass";
    StepPhysics();
    // One step of 0.02 s at nearly 10 m/s lifts it by almost 0.2 m, clear of the limit.
    EXPECT_GT(piece.transform().position().y, 5.1f);
    rb.SetVelocity({0, 0, 0});
    rb.kinematic = true;
    piece.transform().SetPosition({3, 3, 3});
    StepPhysics(5);
    EXPECT_NEAR(glm::length(piece.transform().position() - glm::vec3(3)), 0, 1e-4f) << "kinematic follows its transform";
}

TEST_F(CollisionTest, ContinuousForceSpreadsOverTheStep) {
    SceneObject& puck = Object("Puck", {0, 0, 0});
    Sphere(puck, 0.5f);
    auto& rb = Body(puck, false, false);
    rb.mass = 4;
    rb.ApplyForce({40, 0, 0});  // 10 m/s² for one step
    // Unlike an impulse, a force waits for the step: nothing changes yet, then 10 m/s² over 0.02 s
    // gives 0.2 m/s.
    EXPECT_NEAR(rb.velocity().x, 0, 1e-5f);
    StepPhysics();
    EXPECT_NEAR(rb.velocity().x, 10 * engine::Time::kPhysicsStep, 1e-4f);
    StepPhysics();
    EXPECT_NEAR(rb.velocity().x, 10 * engine::Time::kPhysicsStep, 1e-4f) << "cleared after its step";
}

// Fast small bodies against a 0.1 m wall: every one stops on the near side.
TEST_F(CollisionTest, FastBodiesNeverPassThroughAThinWall) {
    SceneObject& wall = Object("Wall", {10, 0, 0});
    Box(wall, {0.1f, 60, 60});
    std::vector<SceneObject*> shots;
    for (int i = 0; i < 1000; ++i) {
        // Spreads the shots over 40 places in y and 25 in z. They run from -25 to 23.75 and from
        // -25 to 23, inside the wall's 30 m to either side, so none can miss it.
        SceneObject& shot = Object("Shot", {0, -25 + (i % 40) * 1.25f, -25 + (i / 40) * 2.0f});
        if (i % 3 == 0) {
            Box(shot, glm::vec3(0.08f));
        } else if (i % 3 == 1) {
            Sphere(shot, 0.04f);
        } else {
            Add<engine::CapsuleCollider>(shot, [](engine::CapsuleCollider& c) {
                c.radius = 0.03f;
                c.height = 0.2f;
                c.direction = 0;
            });
        }
        auto& rb = Body(shot, false, false);
        rb.mass = 2;
        // With a mass of 2, i % 17 = 0 gives 40 / 2 = 20 m/s and 16 gives 392 / 2 = 196 m/s.
        rb.ApplyImpulse({40 + (i % 17) * 22.0f, 0, 0});  // 20 to 196 m/s
        shots.push_back(&shot);
    }
    // Makes sure the fastest shots really have their speed; a cap on velocity would make the test
    // easier than it looks. At 196 m/s a step covers 3.9 m, about 39 times the wall's thickness.
    EXPECT_NEAR(shots[16]->Get<engine::PhysicsBody>()->velocity().x, 196, 0.01f);
    // 50 steps are one second, in which even the slowest shot would cover 20 m, twice the way to
    // the wall.
    StepPhysics(50);
    int through = 0;
    for (SceneObject* shot : shots) through += shot->transform().position().x > 10 ? 1 : 0;
    EXPECT_EQ(through, 0);
}

// An enemy bullet at full speed against a character moved by its transform (a kinematic
// body): it stops at the character and reports the hit, to both sides, once.
TEST_F(CollisionTest, FastBulletHitsAKinematicCharacter) {
    SceneObject& player = Object("Player", {20, 0, 0});
    Add<engine::CapsuleCollider>(player, [](engine::CapsuleCollider& c) { c.radius = 0.3f; });
    Body(player, true, false);
    auto& playerLog = player.Add<Recorder>();
    SceneObject& bullet = Object("Bullet", {0, 0.2f, 0});
    Sphere(bullet, 0.05f);
    auto& rb = Body(bullet, false, false);
    auto& bulletLog = bullet.Add<Recorder>();
    StepPhysics();
    // The mass is left at its default, which this speed takes to be 1. Steps would put the bullet
    // at 8, 16 and 24, while the player covers just 19.7 to 20.3, so no step ends inside it.
    rb.ApplyImpulse({400, 0, 0});  // 400 m/s: 8 m per step
    StepPhysics(10);
    EXPECT_EQ(playerLog.collisions["Bullet"], 1);
    ASSERT_EQ(bulletLog.collisions["Player"], 1);
    // The capsule's near side, 20 - 0.3. The bullet flies 0.2 above the centre line, where the
    // side is still straight.
    EXPECT_NEAR(bulletLog.hits[0].contactPoint.x, 19.7f, 0.06f);
    EXPECT_LT(bullet.transform().position().x, 20);
}

}  // namespace
