/*
 * Runs agents and surface queries in a small yard, a floor with a wall across the middle, and
 * checks where they end up. Agents are added through the fixture, given a destination and then
 * stepped frame by frame, while the query tests ask the navigation system directly for nearest
 * points, paths and moves along the surface. The mesh must exist before it can answer, so tests
 * either run a frame with an agent in the yard, load a scene or call Build. Later tests switch
 * colliders on and off and expect the answers to follow.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/navigation/SupportNavigationScene.h"
#include "engine/core/Scenes.h"

namespace {

using engine::NavAgent;
using engine::SceneObject;
using navigation_test::BuildYard;
using navigation_test::StaticBox;

class NavMeshAgentTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Bound from engine, which therefore has to be declared above it.
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();

    void SetUp() override { BuildYard(engine); }

    NavAgent& Agent(const char* name, glm::vec3 at, float stoppingDistance = 0, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        // Placed before the agent is added, so the agent starts from this spot and not from the
        // origin.
        o.transform().SetPosition(at);
        engine::Engine::ConstructionScope scope(engine);
        auto& agent = o.Add<NavAgent>();
        agent.stoppingDistance = stoppingDistance;
        return agent;
    }
    // Each frame is a sixtieth of a second, so counts written as 60 * 7 read as seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    // Leaves out the height, which the mesh follows only roughly; the tests that check it allow
    // 0.15.
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavMeshAgentTest, ReachesADestinationRoundAWallAndStopsWithinItsStoppingDistance) {
    NavAgent& agent = Agent("Drone", {-8, 0, 0}, 1.5f);
    Frames(1);  // the mesh is built for the first agent
    ASSERT_TRUE(navigation.hasMesh());
    ASSERT_TRUE(agent.onMesh());
    const glm::vec3 goal(8, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    Frames(2);
    // Straight across from x -8 to 8 is 16, so a distance above 16.5 can only belong to a way
    // round the wall.
    EXPECT_GT(agent.remainingDistance(), 16.5f) << "the way round is longer than the straight line";
    bool wentRound = true;
    // Ends when the agent drops its path on arrival. The limit of 20 seconds keeps an agent that
    // never arrives from hanging the test.
    for (int i = 0; i < 60 * 20 && agent.hasPath(); ++i) {
        Frames(1);
        const glm::vec3 p = agent.transform().position();
        // The wall reaches 0.5 to either side of x 0. An agent's centre closer than that plus its
        // radius, away from the wall's ends, means it went through.
        if (std::abs(p.x) < 0.5f + agent.radius && std::abs(p.z) < 6) wentRound = false;
    }
    EXPECT_TRUE(wentRound);
    EXPECT_FALSE(agent.hasPath());
    const float left = Flat(agent.transform().position(), goal);
    EXPECT_LE(left, 1.5f + 0.05f);
    EXPECT_GT(left, 1.0f) << "it brakes to stop at the stopping distance, not at the goal";
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
    const glm::vec3 rest = agent.transform().position();
    // One more second shows that the agent has come to rest and does not creep on towards the
    // goal.
    Frames(60);
    EXPECT_LT(glm::length(agent.transform().position() - rest), 1e-3f);
}

TEST_F(NavMeshAgentTest, StoppedAgentStaysPutAndResumesWhenLetGo) {
    NavAgent& agent = Agent("Robot", {-8, 0, 10});
    Frames(1);
    agent.SetDestination({8, 0, 10});
    Frames(30);
    ASSERT_GT(glm::length(agent.velocity()), 0.5f);
    // Stopping keeps the path, which is why letting go later needs no new SetDestination.
    agent.SetStopped(true);
    const glm::vec3 held = agent.transform().position();
    NavAgent& other = Agent("Passer", {-1, 0, 10});  // walks straight into it
    Frames(1);
    other.SetDestination({-14, 0, 10});
    Frames(60 * 7);
    EXPECT_LT(glm::length(agent.transform().position() - held), 1e-4f);
    EXPECT_TRUE(agent.stopped());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(Flat(other.transform().position(), {-14, 0, 10}), 0.2f) << "the passer steered round the stopped one";
    agent.SetStopped(false);
    Frames(60 * 8);
    EXPECT_LT(Flat(agent.transform().position(), {8, 0, 10}), 0.1f);
}

// A chaser asks for the target's position every frame; a target moving less than the
// "same place" tolerance per frame must still pull the request along.
TEST_F(NavMeshAgentTest, ChaserKeepsUpWithAWalkingTarget) {
    // Per frame these targets move about 0.03, 0.08 and 0.2, so both tiny and larger steps are
    // tried. The chaser's speed of 14 is above them all.
    for (const float targetSpeed : {2.0f, 5.0f, 12.0f}) {
        SCOPED_TRACE(targetSpeed);
        NavAgent& chaser = Agent("Chaser", {-15, 0, -15});
        chaser.speed = 14;
        chaser.acceleration = 40;
        chaser.stoppingDistance = 1;
        Frames(1);
        glm::vec3 target(-12, 0, -15);
        float farthest = 0;
        for (int i = 0; i < 60 * 2; ++i) {  // 2 s east along the south side, clear of the wall; judged over the second
            target.x += targetSpeed / 60;
            chaser.SetDestination(target);
            Frames(1);
            // The first second is left out, as the chaser still has to speed up and close the gap.
            if (i >= 60) farthest = std::max(farthest, Flat(chaser.transform().position(), target));
        }
        EXPECT_LT(farthest, 4.0f);
        // The next round starts a chaser at the same spot, so this one has to be out of the way by
        // then; the frame after lets it go.
        engine.Destroy(chaser.object());
        Frames(1);
    }
}

TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
    NavAgent& agent = Agent("Bomber", {-8, 0, 10});
    Frames(1);
    agent.SetDestination({8, 0, 10});
    engine.time().SetScale(0);
    const glm::vec3 start = agent.transform().position();
    Frames(60);
    // Compared exactly, with no tolerance: at scale zero not even a rounding step may be taken.
    EXPECT_EQ(agent.transform().position(), start);
}

TEST_F(NavMeshAgentTest, AgentsSteerRoundEachOther) {
    NavAgent& a = Agent("A", {-6, 0, -10});
    NavAgent& b = Agent("B", {6, 0, -10});
    Frames(1);
    // Each heads for the other's starting place on the same line, so they meet head on.
    a.SetDestination({6, 0, -10});
    b.SetDestination({-6, 0, -10});
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
    }
    // Two agents of radius 0.5 touch at a distance of 1, so 0.8 lets them squeeze a little but not
    // swap places through each other.
    EXPECT_GT(closest, 0.8f) << "two 0.5 m agents passed through each other";
    EXPECT_LT(Flat(a.transform().position(), {6, 0, -10}), 0.2f);
    EXPECT_LT(Flat(b.transform().position(), {-6, 0, -10}), 0.2f);
}

TEST_F(NavMeshAgentTest, AgentsOfADisabledGroupLeaveTheCrowdAndRejoinWhereTheyStand) {
    SceneObject& group = engine.CreateObject("Group");
    // Three guards side by side across the walker's line at z 10, under one parent so that a
    // single Activate covers them.
    for (float z : {9.0f, 10.0f, 11.0f}) Agent("Guard", {0, 0, z}, 0, &group);
    NavAgent& walker = Agent("Walker", {-8, 0, 10});
    Frames(1);
    ASSERT_EQ(navigation.world().agentCount(), 4u);
    group.Activate(false);
    // No frame has run since the group was switched off: agents leave the crowd at once.
    EXPECT_EQ(navigation.world().agentCount(), 1u);
    walker.SetDestination({8, 0, 10});
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 6 && walker.hasPath(); ++i) {
        Frames(1);
        nearest = std::min(nearest, std::abs(walker.transform().position().z - 10));
    }
    EXPECT_LT(nearest, 0.05f) << "nothing is left in its way: it walks the straight line through their places";
    EXPECT_LT(Flat(walker.transform().position(), {8, 0, 10}), 0.2f);
    group.Activate(true);
    Frames(1);
    EXPECT_EQ(navigation.world().agentCount(), 4u);
    // The guard first created, at z 9, which has to be standing where it was left.
    NavAgent& guard = *group.GetInChildren<NavAgent>();
    EXPECT_TRUE(guard.onMesh());
    EXPECT_LT(Flat(guard.transform().position(), {0, 0, 9}), 1e-3f);
    EXPECT_TRUE(guard.SetDestination({0, 0, -10}));
}

TEST_F(NavMeshAgentTest, TransformMovesTheAgentAndBaseOffsetHovers) {
    NavAgent& drone = Agent("Drone", {-8, 3, 10});
    drone.hoverHeight = 3;
    Frames(1);
    // The object is moved directly, not through the agent, and the agent must take up the new
    // place instead of pulling the object back.
    drone.object().transform().SetPosition({5, 3, -5});
    Frames(2);
    EXPECT_LT(Flat(drone.transform().position(), {5, 0, -5}), 1e-3f);
    EXPECT_NEAR(drone.transform().position().y, 3, 0.15f);
    // Checked with no frame in between, since Warp moves the object at once.
    EXPECT_TRUE(drone.Warp({-5, 3, 5}));
    EXPECT_LT(Flat(drone.transform().position(), {-5, 0, 5}), 1e-3f);
}

TEST_F(NavMeshAgentTest, CharacterMovedAlongTheSurfaceKeepsToTheWalkableArea) {
    // No agent is here to have the mesh built, so the test builds it itself.
    ASSERT_TRUE(navigation.Build());
    // Into the wall: held on the near side, a radius off its face.
    const glm::vec3 atWall = navigation.MoveAlongSurface({-3, 0, 0}, {3, 0, 0});
    // The wall's near face is at x -0.5 and 0.45 more is asked for, so the point must stay at or
    // below x -0.95.
    EXPECT_LE(atWall.x, -0.5f - 0.45f);
    EXPECT_NEAR(atWall.y, 0, 0.15f);
    // Along it: free.
    const glm::vec3 along = navigation.MoveAlongSurface({-3, 0, 0}, {-3, 0, 1});
    EXPECT_LT(glm::length(along - glm::vec3(-3, 0, 1)), 0.15f);
    // Off the floor's edge: stays on the floor.
    const glm::vec3 edge = navigation.MoveAlongSurface({18, 0, 0}, {25, 0, 0});
    EXPECT_LE(edge.x, 20 - 0.45f);
    glm::vec3 onMesh;
    EXPECT_TRUE(navigation.NearestPoint({5, 1, 5}, 2, onMesh));
    EXPECT_NEAR(onMesh.y, 0, 0.15f);
    // A reach of 1 from y 3 ends at y 2, far above the floor, so only the wall top could have
    // answered.
    EXPECT_FALSE(navigation.NearestPoint({0, 3, 0}, 1, onMesh)) << "the wall top is too narrow to stand on";
}

TEST_F(NavMeshAgentTest, MeshFollowsStaticCollidersComingAndGoing) {
    Agent("Watcher", {-8, 0, 10});
    Frames(1);
    glm::vec3 onMesh;
    // The wall's faces are 0.5 away, so with a reach of 0.3 the floor beside it cannot answer
    // instead.
    ASSERT_FALSE(navigation.NearestPoint({0, 0, 0}, 0.3f, onMesh)) << "inside the wall";
    engine.FindByPath("Wall")->Activate(false);
    Frames(1);
    EXPECT_TRUE(navigation.NearestPoint({0, 0, 0}, 0.3f, onMesh));
    SceneObject& crate = engine.CreateObject("Crate");
    // At y 1 with a size of 2 the crate stands on the floor; its sides are 1 and its top 2 from
    // the point asked for, both out of reach.
    crate.transform().SetPosition({10, 1, 10});
    crate.Add<engine::BoxCollider>().size = glm::vec3(2);
    Frames(1);
    EXPECT_FALSE(navigation.NearestPoint({10, 0, 10}, 0.3f, onMesh));
    // Bodies are not scenery: a crate with a PhysicsBody leaves the mesh alone.
    SceneObject& barrel = engine.CreateObject("Barrel");
    barrel.transform().SetPosition({-10, 1, -10});
    {
        engine::Engine::ConstructionScope scope(engine);
        // The same size and height as the crate, so the body alone makes the difference.
        barrel.Add<engine::BoxCollider>().size = glm::vec3(2);
        barrel.Add<engine::PhysicsBody>().kinematic = true;
    }
    Frames(1);
    EXPECT_TRUE(navigation.NearestPoint({-10, 0, -10}, 0.3f, onMesh));
}

// The same way asked again is answered from what was found, but only while the mesh
// stands: a wall gone, a crate come or a rebuild each make it a new search.
TEST_F(NavMeshAgentTest, AWayAskedAgainFollowsTheMeshAsItChanges) {
    const glm::vec3 west{-6, 0, 0}, east{6, 0, 0};
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(navigation.FindPath(west, east, 1, corners));
    // The corner count stands for the shape of the way: start and end alone make 2, and each bend
    // adds to that.
    const std::size_t roundTheWall = corners.size();
    ASSERT_GT(roundTheWall, 2u) << "the wall stands between them";
    ASSERT_TRUE(navigation.FindPath(west, east, 1, corners));
    EXPECT_EQ(corners.size(), roundTheWall);

    engine.FindByPath("Wall")->Activate(false);
    // No frame runs after the wall goes, so the query itself has to notice that the mesh is out of
    // date.
    ASSERT_TRUE(navigation.FindPath(west, east, 1, corners));
    EXPECT_EQ(corners.size(), 2u) << "straight across once the wall is gone";

    // It spans z -15 to 15 and cuts the straight line, while the floor beyond its ends still
    // leaves a way round.
    StaticBox(engine, "Block", {0, 1, 0}, {1, 2, 30});
    EXPECT_TRUE(navigation.FindPath(west, east, 1, corners));
    EXPECT_GT(corners.size(), 2u) << "round the new block";
    engine.FindByPath("Block")->Activate(false);
    ASSERT_TRUE(navigation.Build());
    ASSERT_TRUE(navigation.FindPath(west, east, 1, corners));
    EXPECT_EQ(corners.size(), 2u) << "a whole rebuild";
}

TEST(NavigationSceneTest, MeshIsBuiltWhenASceneLoads) {
    engine::Engine engine;
    engine::NavMesh& navigation = engine.System<engine::NavMesh>();
    engine.scenes().Register("Yard", BuildYard);
    engine.scenes().Load("Yard");
    // No agent is ever added, so the loaded scene alone must bring the mesh about.
    engine.Step(1.0f / 60);
    glm::vec3 onMesh;
    EXPECT_TRUE(navigation.NearestPoint({5, 0, 5}, 0.5f, onMesh));
    // A level where nothing is walkable gives no mesh, and says so.
    EXPECT_TRUE(navigation.Build());
    engine.FindByPath("Floor")->Activate(false);
    engine.FindByPath("Wall")->Activate(false);
    EXPECT_FALSE(navigation.Build());
    // A failed build also drops the mesh that stood before, so nothing goes on using the old
    // floor.
    EXPECT_FALSE(navigation.hasMesh());
    // With no mesh to hold it back, a move comes out at the point it asked for.
    EXPECT_EQ(navigation.MoveAlongSurface({0, 0, 0}, {1, 0, 0}), glm::vec3(1, 0, 0));
}

}  // namespace
