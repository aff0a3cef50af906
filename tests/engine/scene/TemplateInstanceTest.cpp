/*
 * Loads a fixture scene and spawns templates, then checks that every copy is wired to its own
 * objects. The content library must be installed in the engine before a scene or template is asked
 * for by name. The scene test steps once after Load so that the objects exist, while the spawn
 * tests use the returned object at once. References are compared by address, since copies of one
 * template have children with equal names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/core/Scenes.h"
#include "engine/scene/SupportSceneTypes.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using scenetest::AllFields;
using scenetest::Journal;
using scenetest::Probe;

class TemplateInstances : public ::testing::Test {
protected:
    void SetUp() override {
        library_.Install(engine_);
        // The journal outlives each test, so old lines would spoil the counts below.
        Journal().clear();
    }
    // A root object of the active scene by name.
    SceneObject& Root(const std::string& name) {
        // Looks at roots only, not at children. A missing name is recorded as a failure, and the
        // first root is returned so that the test can go on.
        for (const auto& root : engine_.roots()) {
            if (root->name() == name) return *root;
        }
        ADD_FAILURE() << "no root named " << name;
        return *engine_.roots().front();
    }
    static AllFields& Barrel(SceneObject& turret) { return *turret.FindByPath("Barrel")->Get<AllFields>(); }

    // Declared before the engine, so it is destroyed after it and is still there while the engine
    // shuts down.
    engine::ContentLibrary library_{scenetest::Fixtures("good")};
    Engine engine_;
};

TEST_F(TemplateInstances, ReferencesInsideAnInstanceNameItsOwnObjects) {
    engine_.scenes().Load("Arena");
    engine_.Step(1.0f / 60);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "Arena")
        << (engine_.log().lines().empty() ? "" : engine_.log().lines().back().text);

    SceneObject& t1 = Root("Turret A");
    SceneObject& t2 = Root("Turret");
    EXPECT_EQ(t1.tag(), "Enemy");
    EXPECT_EQ(t2.tag(), "Untagged");  // the instance's tag wins over the template's
    EXPECT_NEAR(t1.transform().position().x, 5.0f, 1e-5f);
    // For unit vectors a dot product of 1 means the same direction, so this turret faces along +X.
    EXPECT_NEAR(glm::dot(t1.transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(t1.FindByPath("Barrel")->transform().position().y, 1.0f, 1e-5f);

    // Each instance's barrel aims through its own probe; t2 keeps the template's own target.
    EXPECT_EQ(Barrel(t1).probe.get(), t1.Get<Probe>());
    EXPECT_EQ(Barrel(t2).probe.get(), t2.Get<Probe>());
    EXPECT_EQ(Barrel(t2).target.get(), t2.FindByPath("Barrel/Muzzle"));
    EXPECT_EQ(t1.Get<Probe>()->partner.get(), t1.FindByPath("Barrel"));

    // A scene override replaces one field and keeps the rest; its references name scene ids.
    EXPECT_EQ(Barrel(t1).target.get(), &Root("Player"));
    EXPECT_EQ(Barrel(t1).label, "aimed");
    EXPECT_FLOAT_EQ(Barrel(t1).speed, 2.5f);
    // The label set on the other turret must not leak into this one, which comes from the same
    // template.
    EXPECT_EQ(Barrel(t2).label, "");

    // The scene reaches into instances, and into instances inside instances.
    SceneObject& squad = Root("Squad");
    SceneObject& left = *squad.FindByPath("Left");
    SceneObject& right = *squad.FindByPath("Right");
    AllFields& watcher = *Root("Watcher").Get<AllFields>();
    EXPECT_EQ(watcher.target.get(), t2.FindByPath("Barrel/Muzzle"));
    EXPECT_EQ(watcher.probe.get(), right.Get<Probe>());
    // Stops the test here on a wrong size, because the lines below index the list.
    ASSERT_EQ(watcher.waypoints.size(), 3u);
    EXPECT_EQ(watcher.waypoints[0].get(), &t1);
    EXPECT_EQ(watcher.waypoints[1].get(), t1.FindByPath("Barrel"));
    EXPECT_EQ(watcher.waypoints[2].get(), left.FindByPath("Barrel/Muzzle"));

    // Overrides nest: the squad template's own, then the scene's on top.
    EXPECT_FLOAT_EQ(Barrel(left).speed, 7.0f);
    EXPECT_FLOAT_EQ(Barrel(right).speed, 9.0f);
    EXPECT_EQ(right.Get<Probe>()->note, "right");
    EXPECT_EQ(left.Get<Probe>()->note, "turret");
    ASSERT_EQ(Barrel(right).waypoints.size(), 1u);
    // A reference may cross from one nested instance to its sibling: the right barrel points into
    // the left turret.
    EXPECT_EQ(Barrel(right).waypoints[0].get(), left.FindByPath("Barrel/Muzzle"));
}

TEST_F(TemplateInstances, SpawnBuildsAWholeCopyAtAPlace) {
    const glm::quat facingLeft = engine::EulerDegrees({0, -90, 0});
    SceneObject* first = engine_.Spawn("Bullet", {1, 2, 3}, facingLeft);
    // The quaternion constructor takes w first, so this is the identity rotation.
    SceneObject* second = engine_.Spawn("Bullet", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr) << engine_.log().lines().back().text;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(glm::dot(first->transform().forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-5f);
    // Spawn is given only a position and a rotation, so the scale has to come from the template.
    EXPECT_EQ(first->transform().localScale(), glm::vec3(0.1f));
    EXPECT_EQ(first->Get<Probe>()->partner.get(), first->FindByPath("Trail"));
    EXPECT_EQ(second->Get<Probe>()->partner.get(), second->FindByPath("Trail"));
    EXPECT_EQ(first->Get<AllFields>()->spawn.name, "Bullet");
    // OnCreate ran after the copy was complete, with its reference already set.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "OnCreate Bullet sees Trail"), 2);
}

TEST_F(TemplateInstances, InstantiatingAMissingTemplateLogsAndReturnsNull) {
    EXPECT_EQ(engine_.Spawn("Ghost", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(engine_.log().Contains("cannot instantiate \"Ghost\": good/templates/Ghost.json: no such file"));
    EXPECT_EQ(engine_.Spawn("../good/templates/Bullet", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    // No scene is loaded in this test, so any root here would be left over from a failed spawn.
    EXPECT_TRUE(engine_.roots().empty());
}

}  // namespace
