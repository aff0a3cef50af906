/*
 * Moves an object by setting its position each frame and checks that footsteps follow the ground
 * it covers.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "kit/audio/Footsteps.h"

namespace {

TEST(FootstepsTest, OneStepEachStrideOverTheGroundAndNoneForAJumpOrAClimb) {
    engine::Engine engine;
    engine::SceneObject& walker = engine.CreateObject("Walker");
    kit::Footsteps* steps = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        steps = &walker.Add<kit::Footsteps>();
        steps->stride = 0.8f;
    }
    engine.Step(1.0f / 60);
    // 4.2 m at 5 m/s: five steps.
    for (int frame = 1; frame <= 50; ++frame) {
        // After 50 frames z is about 4.17 m, or 5.2 strides of 0.8 m, so five whole steps.
        walker.transform().SetPosition({0, 0, frame * 5.0f / 60});
        engine.Step(1.0f / 60);
    }
    EXPECT_EQ(steps->stepsTaken(), 5);
    // A 40 m move in one frame would be 50 strides if it counted as walking.
    walker.transform().SetPosition({40, 0, 4});  // placed at a new start
    engine.Step(1.0f / 60);
    for (int frame = 1; frame <= 30; ++frame) {  // carried up a lift
        walker.transform().SetPosition({40, frame * 0.1f, 4});
        engine.Step(1.0f / 60);
    }
    EXPECT_EQ(steps->stepsTaken(), 5);
}

}  // namespace
