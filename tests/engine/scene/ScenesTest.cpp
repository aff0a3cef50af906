/*
 * Runs scene switches on a real engine and checks which objects exist before and after a step.
 * Each scene builder creates one object with its own name, so a path lookup tells which scene is
 * in place. The fixture makes scene A active before each test body, and a requested load shows
 * only after a later Step. Background loads return a handle that the tests poll while they keep
 * stepping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"

namespace {

using engine::Engine;

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        engine.scenes().Register("A", [](Engine& e) { e.CreateObject("fromA"); });
        engine.scenes().Register("B", [](Engine& e) { e.CreateObject("fromB"); });
        engine.scenes().Load("A");
        Step();
    }
    void Step() { engine.Step(1.0f / 60.0f); }
    // Steps until the background work is ready or a generous limit passes.
    void StepUntil(const std::function<bool()>& done) {
        // Gives up silently after 2000 passes of at least 1 ms each, about two seconds, so callers
        // check the condition again afterwards.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Engine engine;
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    engine.scenes().Load("B");
    EXPECT_NE(engine.FindByPath("fromA"), nullptr);
    Step();
    EXPECT_EQ(engine.FindByPath("fromA"), nullptr);
    EXPECT_NE(engine.FindByPath("fromB"), nullptr);
}

TEST_F(SceneManagerTest, ReloadBuildsTheActiveSceneAfresh) {
    // The path lookup below would also find a surviving object; this reference turns false when
    // its object is gone, which proves a rebuild.
    engine::Ref<engine::SceneObject> before(engine.FindByPath("fromA"));
    engine.scenes().Reload();
    Step();
    EXPECT_FALSE(before);
    EXPECT_NE(engine.FindByPath("fromA"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    engine.scenes().Load("Nowhere");
    Step();
    EXPECT_NE(engine.FindByPath("fromA"), nullptr);
    EXPECT_TRUE(engine.log().Contains("no such scene"));
    EXPECT_EQ(engine.scenes().LoadInBackground("Nowhere"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    // Atomic because the preparer waits on it away from the thread that steps the engine and sets
    // it.
    std::atomic<bool> release{false};
    engine.scenes().RegisterPreparer("Slow", [&](const std::function<void(float)>& progress) {
        progress(0.5f);
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return engine::Scenes::Prepared{[](Engine& e) { e.CreateObject("fromSlow"); }, {}};
    });
    auto op = engine.scenes().LoadInBackground("Slow");
    ASSERT_NE(op, nullptr);
    // Preparation fills the first 0.9 of the progress, so a reported 0.5 shows as 0.5 * 0.9 =
    // 0.45.
    StepUntil([&] { return op->progress() >= 0.45f; });
    EXPECT_FLOAT_EQ(op->progress(), 0.45f);
    release = true;
    StepUntil([&] { return op->progress() >= 0.9f; });
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->done());
    EXPECT_NE(engine.FindByPath("fromA"), nullptr);

    op->Activate();
    Step();
    EXPECT_TRUE(op->done());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.FindByPath("fromA"), nullptr);
    EXPECT_NE(engine.FindByPath("fromSlow"), nullptr);
}

TEST_F(SceneManagerTest, FailedAsyncPreparationKeepsTheSceneAndReportsIt) {
    // The return type is spelled out because a body that only throws would deduce void, which does
    // not fit the preparer's signature.
    engine.scenes().RegisterPreparer("Broken", [](const std::function<void(float)>&) -> engine::Scenes::Prepared {
        throw std::runtime_error("Broken.json: objects[0]: unknown type");
    });
    auto op = engine.scenes().LoadInBackground("Broken");
    StepUntil([&] { return op->done(); });
    EXPECT_TRUE(op->failed()) << "a failure is reported even while activation is held";
    EXPECT_NE(op->error().find("unknown type"), std::string::npos);
    EXPECT_NE(engine.FindByPath("fromA"), nullptr);
}

}  // namespace
