/*
 * Checks the line lists that ColliderOutlines and NavMeshOutlines produce for debug drawing. Each
 * test sets up a small scene, has the lines added to a DebugLines list, and compares their ends
 * with positions worked out from the shapes. Nothing is rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/debug/ColliderOutlines.h"
#include "engine/debug/NavMeshOutlines.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::DebugLines;

// The scope stays open until the function returns, so the collider wakes with its size and trigger
// flag already set. The object belongs to the engine, so the reference stays good after the
// return.
engine::SceneObject& Box(engine::Engine& e, glm::vec3 at, glm::vec3 size, bool trigger = false) {
    engine::SceneObject& o = e.CreateObject("Box");
    o.transform().SetPosition(at);
    engine::Engine::ConstructionScope scope(e);
    auto& box = o.Add<engine::BoxCollider>();
    box.size = size;
    box.trigger = trigger;
    return o;
}

bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; }

TEST(ColliderOutlinesTest, ABoxIsItsTwelveEdgesBetweenItsCorners) {
    engine::Engine e;
    // Half of the size is (1, 2, 3), so an end is a corner exactly when it lies that far from the
    // centre on the three axes.
    Box(e, {1, 2, 3}, {2, 4, 6});
    DebugLines lines;
    engine::ColliderOutlines::Add(e, true, true, lines);
    ASSERT_EQ(lines.size(), 12u);
    for (const engine::DebugLine& line : lines) {
        for (const glm::vec3 end : {line.from, line.to}) {
            EXPECT_NEAR(std::abs(end.x - 1), 1, 1e-4f);
            EXPECT_NEAR(std::abs(end.y - 2), 2, 1e-4f);
            EXPECT_NEAR(std::abs(end.z - 3), 3, 1e-4f);
        }
        // An edge runs along one axis only.
        const glm::vec3 d = glm::abs(line.to - line.from);
        // Each comparison counts as 0 or 1, so the sum is the number of axes along which the line
        // has any length.
        EXPECT_EQ((d.x > 1e-4f) + (d.y > 1e-4f) + (d.z > 1e-4f), 1);
    }
}

TEST(ColliderOutlinesTest, SolidsAndTriggersFollowTheirSwitchesAndColours) {
    engine::Engine e;
    Box(e, {0, 0, 0}, {1, 1, 1});
    Box(e, {5, 0, 0}, {1, 1, 1}, true);
    // Switched off below. Were it still outlined, the list of solids would hold 24 lines instead
    // of 12.
    engine::SceneObject& hidden = Box(e, {9, 0, 0}, {1, 1, 1});
    hidden.Activate(false);

    DebugLines solids, triggers, none;
    engine::ColliderOutlines::Add(e, true, false, solids);
    engine::ColliderOutlines::Add(e, false, true, triggers);
    engine::ColliderOutlines::Add(e, false, false, none);
    ASSERT_EQ(solids.size(), 12u);
    ASSERT_EQ(triggers.size(), 12u);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(solids.front().color, engine::ColliderOutlines::kSolidColor);
    EXPECT_EQ(triggers.front().color, engine::ColliderOutlines::kTriggerColor);
    // The trigger box reaches from x = 4.5 to 5.5 and the solid one only to 0.5, so this tells
    // whose lines they are.
    EXPECT_GT(triggers.front().from.x, 4);
}

TEST(ColliderOutlinesTest, ASphereIsRingsOfItsRadiusRoundItsCentre) {
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("Ball");
    o.transform().SetPosition({0, 3, 0});
    {
        engine::Engine::ConstructionScope scope(e);
        o.Add<engine::SphereCollider>().radius = 2;
    }
    DebugLines lines;
    engine::ColliderOutlines::Add(e, true, true, lines);
    ASSERT_FALSE(lines.empty());
    // The number of segments is left open; only the distance of each starting point from the
    // centre is fixed.
    for (const engine::DebugLine& line : lines) EXPECT_NEAR(glm::distance(line.from, glm::vec3(0, 3, 0)), 2, 1e-3f);
}

class NavMeshOutlinesTest : public ::testing::Test {
protected:
    engine::Engine e;
    engine::NavMesh& nav = e.System<engine::NavMesh>();
    // Centred half a unit below zero and one unit thick, so the floor's top is at y = 0 and it
    // reaches 10 units each way in x and z.
    void SetUp() override { Box(e, {0, -0.5f, 0}, {20, 1, 20}); }
};

TEST_F(NavMeshOutlinesTest, TheMeshIsDrawnOnTheFloorItCovers) {
    DebugLines lines;
    // Asking for the outlines must not itself cause a mesh to be built, so this comes before
    // Build.
    engine::NavMeshOutlines::AddMesh(nav, lines);
    EXPECT_TRUE(lines.empty()) << "no mesh is built before it is needed";
    ASSERT_TRUE(nav.Build());
    engine::NavMeshOutlines::AddMesh(nav, lines);
    ASSERT_FALSE(lines.empty());
    for (const engine::DebugLine& line : lines) {
        // The floor is at height 0, so what remains is the lift given to the lines, with 0.3
        // allowed for the mesh's own deviation.
        EXPECT_NEAR(line.from.y, engine::NavMeshOutlines::kLift, 0.3f);
        EXPECT_LE(std::abs(line.from.x), 10.01f);
        EXPECT_LE(std::abs(line.from.z), 10.01f);
    }
}

TEST_F(NavMeshOutlinesTest, AnAgentsWayRunsFromItToWhereItWasSent) {
    ASSERT_TRUE(nav.Build());
    engine::SceneObject& o = e.CreateObject("Drone");
    o.transform().SetPosition({-6, 0, -6});
    engine::NavAgent* agent = nullptr;
    {
        engine::Engine::ConstructionScope scope(e);
        agent = &o.Add<engine::NavAgent>();
    }
    // A frame for the agent to take its place on the mesh before it is sent anywhere.
    e.Step(1.0f / 60);
    ASSERT_TRUE(agent->SetDestination({6, 0, 6}));
    e.Step(1.0f / 60);
    DebugLines lines;
    engine::NavMeshOutlines::AddAgentPaths(nav, lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(glm::distance(lines.front().from, o.transform().position()), 0.5f);
    // Height is set to zero on the end point so that only its place on the ground is compared with
    // the destination.
    EXPECT_TRUE(Near(glm::vec3(lines.back().to.x, 0, lines.back().to.z), {6, 0, 6}));
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(Near(lines[i - 1].to, lines[i].from)) << "the way is unbroken";
}

}  // namespace
