/*
 * Checks the arithmetic behind the window: fitting a 16:9 canvas into a window of any shape,
 * mapping points between the two, and turning measured frame time into the step the game takes.
 * None of it needs a window or an engine. StepFor returns an optional, and no value means that the
 * game does not step this frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window/FrameClock.h"
#include "app/window/Letterbox.h"

namespace {

using desktop::FrameClock;
using desktop::Letterbox;

struct FitCase {
    float windowWidth, windowHeight;
    Letterbox expected;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, KeepsSixteenByNineCentredAndAsLargeAsFits) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
    EXPECT_FLOAT_EQ(box.x, c.expected.x);
    EXPECT_FLOAT_EQ(box.y, c.expected.y);
    EXPECT_FLOAT_EQ(box.width, c.expected.width);
    EXPECT_FLOAT_EQ(box.height, c.expected.height);
    EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFitTest,
                         ::testing::Values(FitCase{1280, 720, {0, 0, 1280, 720, 1}},
                                           FitCase{1920, 1080, {0, 0, 1920, 1080, 1.5f}},
                                           FitCase{1000, 1000, {0, 218.75f, 1000, 562.5f, 0.78125f}},  // bars above and below
                                           FitCase{2000, 720, {360, 0, 1280, 720, 1}},                 // bars at the sides
                                           FitCase{0, 720, {0, 0, 0, 0, 0}}));

TEST(LetterboxTest, WindowPointsMapToTheReferenceCanvasAndBack) {
    const Letterbox box = Letterbox::Fit(2000, 1000);  // 1777.8 x 1000 at x = 111.1
    const glm::vec2 canvas = box.ToCanvas({1000, 500});
    EXPECT_NEAR(canvas.x, 640, 1e-3f);
    EXPECT_NEAR(canvas.y, 360, 1e-3f);
    const glm::vec2 corner = box.ToCanvas({box.x, box.y});
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    const glm::vec2 back = box.ToWindow(box.ToCanvas({300, 200}));
    EXPECT_NEAR(back.x, 300, 1e-3f);
    EXPECT_NEAR(back.y, 200, 1e-3f);
    EXPECT_TRUE(box.Contains({1000, 500}));
    // The box starts at x = 111.1, so x = 50 lies in the left bar.
    EXPECT_FALSE(box.Contains({50, 500})) << "a click on the bar is off the canvas";
}

TEST(FrameClockTest, StepsByTheMeasuredTimeWithStallsClamped) {
    FrameClock clock;
    EXPECT_FLOAT_EQ(*clock.StepFor(1.0 / 60), 1.0f / 60);
    EXPECT_FLOAT_EQ(*clock.StepFor(2.5), static_cast<float>(FrameClock::kMaxStepSeconds));
    // Negative and NaN times give a step of 0, which is still a value, unlike the empty result of
    // a held clock.
    EXPECT_FLOAT_EQ(*clock.StepFor(-0.01), 0.0f);
    EXPECT_FLOAT_EQ(*clock.StepFor(std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

TEST(FrameClockTest, AHeldGameStepsOnlyWhenAskedAndThenByOnePhysicsStep) {
    FrameClock clock;
    clock.SetHeld(true);
    EXPECT_FALSE(clock.StepFor(0.016).has_value());
    clock.StepOnce();
    // The measured 0.5 is ignored: a single step has a fixed length of 0.02.
    EXPECT_FLOAT_EQ(*clock.StepFor(0.5), 0.02f);
    EXPECT_FALSE(clock.StepFor(0.016).has_value()) << "one step, then held again";
    clock.ToggleHeld();
    EXPECT_TRUE(clock.StepFor(0.016).has_value());
}

}  // namespace
