/*
 * Checks that the pool hands a released object out again instead of building a new one, and that
 * it copes with objects it did not make or that were destroyed behind its back. The fixture
 * registers a "Spark" template whose objects carry a Lives behaviour, and its counters tell reuse
 * from rebuilding. A release takes effect at the frame's end, so the tests step the engine between
 * releasing and looking.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"

namespace {

// A reused instance adds to `activations` but not to `creations`; a rebuilt one would start both
// again.
class Lives : public engine::Behaviour {
public:
    int activations = 0;
    int creations = 0;
    int frames = 0;

protected:
    void OnCreate() override { ++creations; }
    void OnActivate() override { ++activations; }
    void OnFrame() override { ++frames; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Comes from the engine above, so it has to be declared after it.
    engine::ObjectPool& pool = engine.System<engine::ObjectPool>();

    ObjectPoolTest() {
        engine.templates().Register("Spark", std::make_shared<engine::FunctionTemplate>(
                                                 [](engine::Engine& e, engine::SceneObject* parent) -> engine::SceneObject& {
                                                     engine::SceneObject& o = e.CreateObject("Spark", parent);
                                                     // A turn that differs from the identity rotation the
                                                     // tests pass to Spawn, so it shows which of the two
                                                     // an instance got.
                                                     o.transform().SetRotation(engine::EulerDegrees({0, 90, 0}));
                                                     o.Add<Lives>();
                                                     return o;
                                                 }));
    }
};

TEST_F(ObjectPoolTest, AReleasedInstanceLeavesAtTheEndOfTheFrameAndComesBackAtTheNextSpawn) {
    engine::SceneObject* spark = pool.Spawn("Spark", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(spark, nullptr);
    auto* lives = spark->Get<Lives>();
    engine.Step(0.02f);
    pool.Release(*spark);
    // Released twice in one frame on purpose: the idle count below must be 1, or the same object
    // could be handed out twice.
    pool.Release(*spark);
    EXPECT_TRUE(spark->live()) << "still there for the rest of the frame";
    engine.Step(0.02f);
    EXPECT_FALSE(spark->live());
    EXPECT_EQ(pool.idleCount("Spark"), 1u);
    const int frames = lives->frames;
    engine.Step(0.02f);
    EXPECT_EQ(lives->frames, frames) << "an idle instance is not called";

    // The first spawn set the identity rotation, so the 90 degrees found below were put back from
    // the template.
    EXPECT_EQ(pool.SpawnAsBuilt("Spark", {4, 5, 6}), spark);
    EXPECT_TRUE(spark->live());
    EXPECT_EQ(spark->transform().position(), glm::vec3(4, 5, 6));
    EXPECT_NEAR(spark->transform().eulerAngles().y, 90, 1e-3f) << "turned as the template is";
    EXPECT_EQ(lives->activations, 2);
    EXPECT_EQ(lives->creations, 1);
    EXPECT_EQ(pool.idleCount("Spark"), 0u);
    EXPECT_EQ(pool.placedCount("Spark"), 2u) << "new or reused, each spawn counts";
    EXPECT_EQ(pool.Spawn("NoSuchThing", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(pool.placedCount("NoSuchThing"), 0u);
}

TEST_F(ObjectPoolTest, WhatThePoolDidNotMakeIsDestroyedAndWhatWasDestroyedIsNotHandedOut) {
    engine::SceneObject& plain = engine.CreateObject("Plain");
    engine::Ref<engine::SceneObject> plainRef(plain);
    pool.Release(plain);
    engine.Step(0.02f);
    EXPECT_FALSE(plainRef);

    engine::SceneObject* spark = pool.Spawn("Spark", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    pool.Release(*spark);
    engine.Step(0.02f);
    // Destroyed while it lies idle in the pool, so the next spawn has to pass it over and build
    // another.
    engine.Destroy(*spark);
    engine.Step(0.02f);
    engine::SceneObject* fresh = pool.Spawn("Spark", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(fresh, nullptr);
    // Checks that the object is live rather than that its address differs, since a new object may
    // be given the old one's memory.
    EXPECT_TRUE(fresh->live());
    EXPECT_EQ(pool.Spawn("Missing", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
