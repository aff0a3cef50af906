/*
 * Checks the countdown clock: how it is shown, how it runs in game time, and what starting,
 * stopping and adding time do in each state. The fixture wires one TimerController to a hidden
 * display with a text inside, and the tests then advance the engine by chosen frame lengths.
 * Running out sets timeOver, and that state holds until StopTimer clears it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/level/TimerController.h"

namespace {

using game::TimerController;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display and text are assigned while the scope is open, so the timer has both before
        // its first frame.
        engine::Engine::ConstructionScope scope(engine);
        auto& object = engine.CreateObject("Timer");
        display = &engine.CreateObject("TimerObject");
        display->Activate(false);
        text = &engine.CreateObject("TimerText", display).Add<engine::Text>();
        timer = &object.Add<TimerController>();
        timer->TimerObject = display;
        timer->TimerText = text;
    }
    void Step(float seconds = 1.0f / 60) { engine.Step(seconds); }

    engine::Engine engine;
    TimerController* timer = nullptr;
    engine::SceneObject* display = nullptr;
    engine::Text* text = nullptr;
};

struct FormatCase {
    float seconds;
    const char* shown;
};

class TimerFormatTest : public TimerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TimerFormatTest, ShowsWholeMinutesAndSeconds) {
    // A 0.25 s frame after starting 0.25 s higher leaves the value itself.
    timer->StartTimer(GetParam().seconds);
    timer->GameTime += 0.25f;
    Step(0.25f);
    EXPECT_EQ(text->text, GetParam().shown);
}

// Fractions are cut off, not rounded: 125.7 s is 2 minutes and 5 s. Minutes have no upper limit,
// so 6000 s shows three digits.
INSTANTIATE_TEST_SUITE_P(Values, TimerFormatTest,
                         ::testing::Values(FormatCase{59.9f, "00:59"}, FormatCase{60.0f, "01:00"}, FormatCase{600.0f, "10:00"},
                                           FormatCase{125.7f, "02:05"}, FormatCase{3599.5f, "59:59"},
                                           FormatCase{6000.0f, "100:00"}));

// Minutes and seconds are passed separately and each is cut towards zero: -0.5 minutes becomes 00,
// with no sign, while -1.5 becomes -01.
TEST(TimerFormat, NegativeValuesKeepTheirSignInFrontOfTwoDigits) {
    EXPECT_EQ(TimerController::Format(-0.4f / 60, -0.4f), "00:00");
    EXPECT_EQ(TimerController::Format(-0.5f, -30.0f), "00:-30");
    EXPECT_EQ(TimerController::Format(-1.5f, -5.0f), "-01:-05");
}

TEST_F(TimerTest, CountsDownInGameTimeAndIsOverAtZero) {
    EXPECT_EQ(TimerController::instance.get(), timer);
    timer->StartTimer(1.0f);
    EXPECT_TRUE(display->active());
    Step(0.6f);
    // 0.4 s remain, which already reads as zero although the clock is not over.
    EXPECT_EQ(text->text, "00:00");
    EXPECT_FALSE(timer->timeOver);
    engine.time().SetScale(0);
    Step(5.0f);
    EXPECT_NEAR(timer->GameTime, 0.4f, 1e-5f) << "a frozen game stops the clock";
    engine.time().SetScale(1);
    Step(0.8f);  // overshoots to -0.4
    EXPECT_TRUE(timer->timeOver);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_TRUE(display->active()) << "hidden from the next frame on";
    Step();
    EXPECT_FALSE(display->active());
    // The overshoot is kept, neither set to zero nor counted further down.
    EXPECT_NEAR(timer->GameTime, -0.4f, 1e-5f);
}

TEST_F(TimerTest, AddTimeExtendsARunningClockAndOnlyTheValueOfAStoppedOne) {
    timer->StartTimer(10.0f);
    Step(1.0f);
    timer->AddTime(30);
    Step(1.0f);
    // 10 - 1 + 30 - 1 = 38.
    EXPECT_EQ(text->text, "00:38");
    timer->StopTimer();
    timer->AddTime(-20);
    Step(1.0f);
    // 38 - 20 = 18: the value changes, but a stopped clock neither counts nor rewrites its text.
    EXPECT_FLOAT_EQ(timer->GameTime, 18.0f);
    EXPECT_EQ(text->text, "00:38");
    EXPECT_FALSE(display->active());
}

TEST_F(TimerTest, AnOverClockStaysOverUntilStopped) {
    timer->StartTimer(0.5f);
    Step(1.0f);
    ASSERT_TRUE(timer->timeOver);
    // Starting an over clock sets GameTime to 30 but does not run it, so the next second leaves it
    // at 30.
    timer->StartTimer(30.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(timer->GameTime, 30.0f);
    EXPECT_FALSE(display->active());
    timer->StopTimer();
    EXPECT_FALSE(timer->timeOver);
    timer->StartTimer(30.0f);
    Step(1.0f);
    EXPECT_EQ(text->text, "00:29");
}

}  // namespace
