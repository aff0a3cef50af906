/*
 * Exercises rigid bodies at the moments when they are built, removed or switched off, and checks
 * what becomes of their motion and colliders. Each test builds objects through the shared scene
 * fixture, steps the physics and compares positions or velocities around the change. Blast
 * supplies an impulse during activation, while its pieces are still waiting for theirs.
 */
#include <gtest/gtest.h>

#include "engine/physics/SupportPhysicsScene.h"

namespace {

using namespace physics_test;
using engine::SceneObject;

class BodyLifecycleTest : public ::testing::Test, protected PhysicsScene {};

// As a dead body does when it is spawned: its root's OnActivate blows apart the pieces below
// it, before the pieces' own OnActivate has run.
class Blast : public engine::Behaviour {
protected:
    void OnActivate() override {
        // With the root at the origin the centre is (0, 1, 0), above the pieces at height 0.5. The
        // upwards argument of 1 lowers the point they are pushed from to height 0, so they still
        // fly up.
        const glm::vec3 centre = transform().position() + transform().up();
        for (engine::PhysicsBody* rb : object().GetAllInChildren<engine::PhysicsBody>()) {
            rb->ApplyBlast(200, centre, 10, 1, engine::PushKind::Impulse);
        }
    }
};

TEST_F(BodyLifecycleTest, ForcesFromAParentsOnActivateReachPiecesBuiltWithIt) {
    SceneObject& body = Object("Deadbody", {0, 0, 0});
    std::vector<SceneObject*> pieces;
    {
        // Activation waits for the scope to close, so Blast is added first and still finds all
        // three pieces.
        engine::Engine::ConstructionScope scope(engine);
        body.Add<Blast>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& piece = Object("Piece", {-1.0f + static_cast<float>(i), 0.5f, 0}, &body);
            piece.Add<engine::BoxCollider>().size = glm::vec3(0.5f);
            piece.Add<engine::PhysicsBody>().mass = 10;
            pieces.push_back(&piece);
        }
    }
    for (SceneObject* piece : pieces) {
        const glm::vec3 v = piece->Get<engine::PhysicsBody>()->velocity();
        EXPECT_GT(v.y, 1.0f) << "lifted";
        EXPECT_GT(glm::length(v), 5.0f);
        // The piece at x = 0 makes the product zero, so the comparison cannot be strict.
        EXPECT_GE(v.x * piece->transform().position().x, 0) << "and pushed outward";
    }
}

TEST_F(BodyLifecycleTest, CollidersOfARemovedBodyStayAsStaticScenery) {
    SceneObject& crate = Object("Crate", {0, 5, 0});
    Body(crate);
    SceneObject& lid = Object("Lid", {0, 5, 0}, &crate);
    Box(lid, glm::vec3(1));
    StepPhysics(10);
    // Only the component is destroyed, so the crate and its lid stay in the scene.
    engine.Destroy(*crate.Get<engine::PhysicsBody>());
    StepPhysics();  // it goes at the end of this frame
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 5);
    StepPhysics(10);
    EXPECT_FLOAT_EQ(crate.transform().position().y, fallen) << "no body: nothing moves it";
    engine::RayHit hit;
    ASSERT_TRUE(physics().Raycast({-5, fallen, 0}, {1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.object(), &lid);
    EXPECT_EQ(hit.collider->body(), nullptr);
}

TEST_F(BodyLifecycleTest, DisabledBodyFreezesAndTakesUpItsCollidersAgainWhenEnabled) {
    SceneObject& ball = Object("Ball", {0, 5, 0});
    Sphere(ball, 0.5f);
    auto& rb = Body(ball);
    StepPhysics(5);
    rb.SetEnabled(false);
    const float held = ball.transform().position().y;
    StepPhysics(5);
    EXPECT_FLOAT_EQ(ball.transform().position().y, held);
    rb.SetEnabled(true);
    StepPhysics(5);
    EXPECT_LT(ball.transform().position().y, held);
}

}  // namespace
