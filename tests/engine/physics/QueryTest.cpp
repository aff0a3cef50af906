/*
 * Places colliders at known distances and checks what overlap, ray and blast calls make of them,
 * with expected values worked out from sizes and positions. Tests that move something step the
 * physics before asking again, so the colliders have taken up their new transforms. Triggers,
 * child parts of one body and ignored hierarchies are covered because each changes which collider
 * a query reports.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/SupportPhysicsScene.h"

namespace {

using namespace physics_test;
using engine::Collider;
using engine::SceneObject;

class QueryTest : public ::testing::Test, protected PhysicsScene {
protected:
    // Matches the exact object that carries the collider. Parts hung below a body do not count for
    // the body's own object, which is why Chest and Hand are looked up separately.
    int CountOf(const std::vector<Collider*>& found, const SceneObject& o) {
        return static_cast<int>(std::count_if(found.begin(), found.end(), [&](Collider* c) { return &c->object() == &o; }));
    }
};

TEST_F(QueryTest, OverlapSphereListsEveryColliderItTouches) {
    SceneObject& robot = Object("Robot", {2, 0, 0});  // three colliders on one object
    Box(robot, glm::vec3(1));
    Sphere(robot, 0.5f);
    Box(robot, glm::vec3(3), true);
    SceneObject& player = Object("Player", {0, 0, 3.5f});  // a body with two child parts
    Body(player, true);
    // The nearest point of this sphere is 3.5 - 0.5 = 3.0 away, just inside the 3.1 radius used
    // below. Hand and Far start at 5.5 and stay out.
    Sphere(Object("Chest", {0, 0, 3.5f}, &player), 0.5f);
    Sphere(Object("Hand", {0, 0, 6}, &player), 0.5f);
    SceneObject& far = Object("Far", {0, 0, -6});
    Sphere(far, 0.5f);

    auto found = physics().OverlapSphere({0, 0, 0}, 3.1f);
    EXPECT_EQ(CountOf(found, robot), 3);
    EXPECT_EQ(CountOf(found, *player.FindByPath("Chest")), 1);
    EXPECT_EQ(CountOf(found, *player.FindByPath("Hand")), 0);
    EXPECT_EQ(CountOf(found, far), 0);
    EXPECT_EQ(CountOf(physics().OverlapSphere({0, 0, 0}, 3.1f, false), robot), 2);
    // Touching counts (box face and sphere surface at 1.5, trigger face at 0.5); short does not.
    EXPECT_EQ(CountOf(physics().OverlapSphere({0, 0, 0}, 1.5f), robot), 3);
    EXPECT_EQ(CountOf(physics().OverlapSphere({0, 0, 0}, 1.49f), robot), 1);
    EXPECT_EQ(CountOf(physics().OverlapSphere({0, 0, 0}, 0.45f), robot), 0);
}

TEST_F(QueryTest, RaycastFindsTheNearestColliderWithItsPoint) {
    SceneObject& nearBox = Object("Near", {5, 0, 0});
    Box(nearBox, glm::vec3(1));
    SceneObject& farBox = Object("Far", {9, 0, 0});
    Box(farBox, glm::vec3(1));
    SceneObject& zone = Object("Zone", {2, 0, 0});
    Box(zone, glm::vec3(1), true);

    engine::RayHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object(), &nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {2, 0, 0}, 100, hit, true));
    EXPECT_EQ(hit.object(), &zone);
    // Ignoring the near box lets the ray go on to the far one, whose face is at 8.5.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, false, &nearBox));
    EXPECT_EQ(hit.object(), &farBox);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, 4, hit));
    // A zero direction points nowhere and has to report a miss.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));

    auto all = physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100, true);
    // Hits come nearest first: zone at 1.5, near box at 4.5, far box at 8.5.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object(), &zone);
    EXPECT_EQ(all[2].object(), &farBox);
}

TEST_F(QueryTest, RaycastNamesThePartOfACompoundBodyAndSkipsIgnoredHierarchy) {
    SceneObject& robot = Object("Robot", {5, 0, 0});
    Body(robot, true);
    SceneObject& gun = Object("Gun", {5, 0, -1}, &robot);
    Box(gun, glm::vec3(0.5f));
    SceneObject& torso = Object("Torso", {5, 0, 1}, &robot);
    Box(torso, glm::vec3(1));
    engine::RayHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 1}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object(), &torso);
    ASSERT_TRUE(physics().Raycast({0, 0, -1}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object(), &gun);
    // The ignored object is the root, yet the gun below it is skipped as well.
    EXPECT_FALSE(physics().Raycast({0, 0, -1}, {1, 0, 0}, 100, hit, false, &robot));
}

TEST_F(QueryTest, StaticColliderFollowsItsTransformAndScale) {
    SceneObject& door = Object("Door", {5, 0, 0});
    Box(door, glm::vec3(1));
    door.transform().SetPosition({5, 0, 10});
    door.transform().SetLocalScale({4, 1, 1});
    StepPhysics();
    engine::RayHit hit;
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    ASSERT_TRUE(physics().Raycast({0, 0, 10}, {1, 0, 0}, 100, hit));
    // Scaling by 4 makes the box 4 wide, so its face is 2 before the centre at 5.
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
}

// A static collider moves with what it hangs on, however often that moved between steps.
TEST_F(QueryTest, StaticColliderFollowsItsParent) {
    SceneObject& frame = Object("Frame", {5, 0, 0});
    SceneObject& door = Object("Door", {5, 0, 0}, &frame);
    Box(door, glm::vec3(1));
    StepPhysics();
    engine::RayHit hit;
    const auto hitAt = [&](float z) {
        return physics().Raycast({0, 0, z}, {1, 0, 0}, 100, hit) && &hit.collider->object() == &door;
    };
    EXPECT_TRUE(hitAt(0));
    frame.transform().SetPosition({5, 0, 10});
    StepPhysics();
    EXPECT_FALSE(hitAt(0));
    EXPECT_TRUE(hitAt(10));
    frame.transform().SetPosition({5, 0, 20});
    frame.transform().SetPosition({5, 0, 30});
    StepPhysics();
    EXPECT_FALSE(hitAt(10));
    EXPECT_TRUE(hitAt(30));
    StepPhysics();
    EXPECT_TRUE(hitAt(30)) << "standing still keeps it where it is";
}

// Bodies placed around a blast; what each receives from one impulse.
TEST_F(QueryTest, ExplosionPushesAwayWeakerWithDistanceAndNotBeyondItsRadius) {
    struct Case {
        glm::vec3 at;
        float upwards;
        float expectedSpeed;  // impulse 10 over mass 1, falling off to 0 at radius 5 (surface 0.5 nearer)
    };
    // A sphere centred at 2.5 has its surface at 2, giving 10 * (1 - 2 / 5) = 6. The one at 6 has
    // its surface at 5.5, outside the radius, and gets nothing.
    const Case cases[] = {
        {{2.5f, 0, 0}, 0, 10 * (1 - 2.0f / 5)},    {{4.5f, 0, 0}, 0, 10 * (1 - 4.0f / 5)},
        {{0, 0, -3.5f}, 0, 10 * (1 - 3.0f / 5)},   {{6.0f, 0, 0}, 0, 0},
        {{2.5f, 0, 0}, 2.5f, 10 * (1 - 2.0f / 5)},
    };
    for (const Case& c : cases) {
        SceneObject& o = Object("Piece", c.at);
        Sphere(o, 0.5f);
        auto& rb = Body(o, false, false);
        rb.ApplyBlast(10, {0, 0, 0}, 5, c.upwards, engine::PushKind::Impulse);
        const glm::vec3 v = rb.velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << c.at.x << "," << c.at.z;
        // Normalising a zero velocity would divide by zero, so the direction checks are left out
        // for a body the blast missed.
        if (c.expectedSpeed == 0) continue;
        const glm::vec3 away = glm::normalize(c.at);
        if (c.upwards == 0) {
            EXPECT_GT(glm::dot(glm::normalize(v), away), 0.999f);
        } else {
            // Raising the push only changes its direction: the speed is still 6 as in the first
            // case, since the falloff is measured from the real centre.
            EXPECT_NEAR(glm::normalize(v).y, std::sqrt(0.5f), 1e-3f) << "centre 2.5 below, 2.5 across: 45 degrees up";
            EXPECT_GT(glm::dot(v, away), 0);
        }
        // The first and last cases use the same spot, so each piece has to be gone before the next
        // one is made.
        engine.DestroyAtOnce(o);
    }
}

}  // namespace
