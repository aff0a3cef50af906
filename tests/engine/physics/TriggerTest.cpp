#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/SupportPhysicsScene.h"

namespace {

using namespace physics_test;
using engine::SceneObject;

// A 2 m trigger cube at the origin and a kinematic ball that the test walks through it.
class TriggerTest : public ::testing::Test, protected PhysicsScene {
protected:
    SceneObject& gate = Object("Gate", {0, 0, 0});
    SceneObject& ball = Object("Ball", {-5, 0, 0});
    Recorder* gateLog = nullptr;
    Recorder* ballLog = nullptr;

    void SetUp() override {
        Box(gate, glm::vec3(2), true);
        gateLog = &gate.Add<Recorder>();
        Sphere(ball, 0.5f);
        Body(ball, true, false);
        ballLog = &ball.Add<Recorder>();
        StepPhysics();
    }
    void Place(float x) {
        ball.transform().SetPosition({x, 0, 0});
        StepPhysics();
    }
};

TEST_F(TriggerTest, EnterStayAndExitReachBothSidesOncePerStep) {
    Place(-0.2f);  // inside: enter, and the first stay
    Place(0.0f);   // stay
    Place(0.2f);   // stay
    Place(5.0f);   // gone: exit
    Place(6.0f);   // nothing more
    for (Recorder* r : {gateLog, ballLog}) {
        const std::string other = r == gateLog ? "Ball" : "Gate";
        EXPECT_EQ(r->enters[other], 1);
        EXPECT_EQ(r->stays[other], 3);
        EXPECT_EQ(r->exits[other], 1);
    }
    EXPECT_EQ(gateLog->log, (std::vector<std::string>{"enter Ball", "stay Ball", "stay Ball", "stay Ball", "exit Ball"}));
}

TEST_F(TriggerTest, ObjectDisabledInsideGetsItsExitAndNoStaleStay) {
    Place(0);
    Place(0);
    ball.Activate(false);  // the exit comes at once
    EXPECT_EQ(gateLog->exits["Ball"], 1);
    StepPhysics(3);
    EXPECT_EQ(gateLog->stays["Ball"], 2);
    EXPECT_EQ(gateLog->exits["Ball"], 1);
    ball.Activate(true);  // back inside: a fresh enter
    StepPhysics();
    EXPECT_EQ(gateLog->enters["Ball"], 2);
}

TEST_F(TriggerTest, DisabledColliderOrDestroyedObjectLeavesNoOverlapBehind) {
    Place(0);
    ball.Get<engine::SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(gateLog->exits["Ball"], 1);
    EXPECT_EQ(ballLog->exits["Gate"], 1) << "the ball's own behaviour is still live and hears it too";
    ball.Get<engine::SphereCollider>()->SetEnabled(true);
    StepPhysics();
    EXPECT_EQ(gateLog->enters["Ball"], 2);
    engine.Destroy(ball);
    StepPhysics();  // still there for this frame's step; gone at its end
    EXPECT_EQ(gateLog->exits["Ball"], 2);
    const int stays = gateLog->stays["Ball"];
    StepPhysics(3);
    EXPECT_EQ(gateLog->stays["Ball"], stays);
    EXPECT_EQ(gateLog->exits["Ball"], 2);
}

TEST_F(TriggerTest, TriggerFiresForACollidersWithoutAnyPhysicsBody) {
    SceneObject& prop = Object("Prop", {-5, 0, 0});
    Box(prop, glm::vec3(0.5f));
    prop.transform().SetPosition({0.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(gateLog->enters["Prop"], 1);
    StepPhysics(2);  // both resting: still inside every step
    EXPECT_EQ(gateLog->stays["Prop"], 3);
    prop.transform().SetPosition({5, 0, 0});
    StepPhysics();
    EXPECT_EQ(gateLog->exits["Prop"], 1);
    EXPECT_EQ(gateLog->stays["Prop"], 3);
}

TEST_F(TriggerTest, PhysicsBodyParentHearsItsChildCollider) {
    SceneObject& player = Object("Player", {-5, 3, 0});
    Body(player, true, false);
    auto& playerLog = player.Add<Recorder>();
    SceneObject& foot = Object("Foot", {-5, 3, 0}, &player);
    Sphere(foot, 0.3f);
    player.transform().SetPosition({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(playerLog.enters["Gate"], 1);
    EXPECT_EQ(gateLog->enters["Foot"], 1);
}

// A handler that removes what it touches, as bullets and pickups do.
class Remover : public engine::Behaviour {
public:
    void OnTriggerEntered(engine::Collider& other) override {
        other.object().Activate(false);
        engine().Destroy(other.object());
    }
};

TEST_F(TriggerTest, HandlerThatRemovesTheOtherMidDeliveryIsSafe) {
    gate.Add<Remover>();
    SceneObject& second = Object("Second", {0.1f, 0, 0});
    Sphere(second, 0.5f);
    Body(second, true, false);
    Place(0);
    StepPhysics(2);
    // The remover went first or second among the gate's behaviours; either way each other
    // object got one enter and one exit, and nothing after it went.
    EXPECT_EQ(gateLog->exits["Ball"] + gateLog->exits["Second"], gateLog->enters["Ball"] + gateLog->enters["Second"]);
    EXPECT_EQ(gateLog->stays["Ball"] + gateLog->stays["Second"], 0);
    EXPECT_EQ(engine.FindByPath("Ball"), nullptr);
    EXPECT_EQ(engine.FindByPath("Second"), nullptr);
}

// A detector for the player alone: other colliders, moving or not, are never reported, and
// a tag the detector's own body carries does not make it report itself.
TEST_F(TriggerTest, ATriggerWithATagReportsOnlyCollidersCarryingIt) {
    SceneObject& drone = Object("Drone", {20, 0, 0});
    Body(drone, true, false);
    drone.SetTag("Player");  // its own body is never reported, whatever it is tagged
    SceneObject& bubble = Object("Bubble", {20, 0, 0}, &drone);
    Add<engine::SphereCollider>(bubble, [](engine::SphereCollider& c) {
        c.radius = 4;
        c.trigger = true;
        c.onlyTag = "Player";
    });
    auto& bubbleLog = bubble.Add<Recorder>();
    SceneObject& wall = Object("Wall", {22, 0, 0});
    Box(wall, glm::vec3(1));
    SceneObject& crate = Object("Crate", {18, 0, 0});
    Sphere(crate, 0.5f);
    Body(crate, true, false);
    ball.SetTag("Player");
    StepPhysics(2);
    EXPECT_TRUE(bubbleLog.enters.empty());
    Place(19);
    Place(19);
    EXPECT_EQ(bubbleLog.enters["Ball"], 1);
    EXPECT_EQ(bubbleLog.stays["Ball"], 2);
    EXPECT_EQ(ballLog->enters["Bubble"], 1) << "the player hears of it too";
    ball.SetTag("Untagged");
    Place(19);
    EXPECT_EQ(bubbleLog.exits["Ball"], 1) << "no longer what it waits for";
    EXPECT_EQ(bubbleLog.enters.size(), 1u);

    // Queries find it as they find any trigger.
    const auto found = physics().OverlapSphere({25, 0, 0}, 1.5f);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](engine::Collider* c) { return &c->object() == &bubble; }));
    EXPECT_TRUE(physics().OverlapSphere({25, 0, 0}, 1.5f, false).empty());
    engine::RayHit hit;
    ASSERT_TRUE(physics().Raycast({30, 0, 0}, {-1, 0, 0}, 20, hit, true));
    EXPECT_EQ(hit.object(), &bubble);
    EXPECT_NEAR(hit.point.x, 24, 1e-3f);
    ASSERT_TRUE(physics().Raycast({30, 0, 0}, {-1, 0, 0}, 20, hit, false));
    EXPECT_EQ(hit.object(), &wall) << "passed through when triggers are not asked for";
}

}  // namespace
