/*
 * Checks the engine's routines, which are coroutines owned by a behaviour, and its delayed calls.
 * Runner holds small routines that write down the frame number as they go; a test starts one,
 * steps the engine by frames of 0.02 s and compares the marks. Waits are thus counted in frames,
 * not by the clock: 0.1 s is 5 frames and 0.5 s is 25. The later tests mostly end work early, by
 * stopping, cancelling, destroying or throwing, and check that other work carries on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;

// A behaviour that runs whatever routine a test hands it and notes frame numbers.
class Runner : public engine::Behaviour {
public:
    std::vector<std::int64_t> marks;
    void Mark() { marks.push_back(time().frame()); }

    Routine OneFrame() {
        Mark();
        co_await NextFrame();
        Mark();
    }
    Routine Scaled(float seconds) {
        co_await WaitSeconds(seconds);
        Mark();
    }
    Routine Real(float seconds) {
        co_await WaitRealSeconds(seconds);
        Mark();
    }
    // Awaiting Inner suspends Outer until Inner has run to its end, so the two marks that follow
    // fall in one frame.
    Routine Outer() {
        Mark();
        co_await Inner();
        Mark();
    }
    Routine Inner() {
        co_await NextFrame();
        Mark();
    }
    Routine SelfDisabling() {
        Mark();
        co_await NextFrame();
        SetEnabled(false);
        Mark();  // runs on to the next wait, then ends
        co_await NextFrame();
        Mark();
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // engine is declared before runner and so exists when runner is made from it. One frame goes
    // by before a test body begins.
    RoutineTest() : runner(engine.CreateObject("runner").Add<Runner>()) { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    static constexpr float kFrame = 0.02f;  // 50 frames a second: whole numbers of frames per second
    Engine engine;
    Runner& runner;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitAndResumesNextFrame) {
    const auto started = engine.time().frame();
    runner.StartRoutine(runner.OneFrame());
    ASSERT_EQ(runner.marks.size(), 1u);
    EXPECT_EQ(runner.marks[0], started);
    Frames(1);
    ASSERT_EQ(runner.marks.size(), 2u);
    EXPECT_EQ(runner.marks[1], started + 1);
}

struct ScaledCase {
    float scale;
    int framesBefore;  // frames after which it has not yet woken
    int framesUntil;   // frames after which it has woken (-1: never)
};

class ScaledWaitTest : public RoutineTest, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledWaitTest, WakesAfterScaledSeconds) {
    const ScaledCase c = GetParam();
    engine.time().SetScale(c.scale);
    runner.StartRoutine(runner.Scaled(1.0f));
    Frames(c.framesBefore);
    EXPECT_TRUE(runner.marks.empty());
    if (c.framesUntil < 0) {
        Frames(500);
        EXPECT_TRUE(runner.marks.empty()) << "scaled waits never end while time stands still";
        return;
    }
    // Only the difference is stepped, here one frame. At scale 0.3 a frame adds 0.006 s: 166
    // frames make 0.996 s and 167 make 1.002 s.
    Frames(c.framesUntil - c.framesBefore);
    EXPECT_EQ(runner.marks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWaitTest,
                         ::testing::Values(ScaledCase{1.0f, 49, 50},    // 1 s = 50 frames of 0.02 s
                                           ScaledCase{0.3f, 166, 167},  // 1 s / 0.3 = 166.7 frames
                                           ScaledCase{0.0f, 50, -1}));

TEST_F(RoutineTest, RealSecondsRunWhileTimeIsFrozen) {
    engine.time().SetScale(0);
    // Real seconds add up from the step lengths with the scale left out: 49 frames give 0.98 s, 50
    // give 1 s.
    runner.StartRoutine(runner.Real(1.0f));
    Frames(49);
    EXPECT_TRUE(runner.marks.empty());
    Frames(1);
    EXPECT_EQ(runner.marks.size(), 1u);
}

TEST_F(RoutineTest, ZeroWaitResumesOnTheNextFrame) {
    runner.StartRoutine(runner.Scaled(0.0f));
    EXPECT_TRUE(runner.marks.empty());
    Frames(1);
    EXPECT_EQ(runner.marks.size(), 1u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsASubStep) {
    const auto started = engine.time().frame();
    runner.StartRoutine(runner.Outer());
    Frames(1);
    EXPECT_EQ(runner.marks, (std::vector<std::int64_t>{started, started + 1, started + 1}));
}

TEST_F(RoutineTest, EndsWithItsOwner) {
    runner.StartRoutine(runner.Scaled(0.1f));
    runner.object().Activate(false);
    // Gone at once, without a frame in between; after Destroy below, the count is read only once a
    // frame has passed.
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
    runner.object().Activate(true);
    Frames(20);
    EXPECT_TRUE(runner.marks.empty()) << "a stopped routine does not come back with its owner";

    runner.StartRoutine(runner.Scaled(0.1f));
    engine.Destroy(runner.object());
    Frames(1);
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnerEndsAtItsNextWait) {
    runner.StartRoutine(runner.SelfDisabling());
    Frames(3);
    // One mark before the first wait and one after the switch-off; a third would mean that the
    // routine woke again.
    EXPECT_EQ(runner.marks.size(), 2u);
    EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveBehaviour) {
    runner.SetEnabled(false);
    // Calling OneFrame only makes the coroutine; its body waits for StartRoutine. So a refusal
    // leaves no mark, and the handle given back is not valid.
    EXPECT_FALSE(runner.StartRoutine(runner.OneFrame()).valid());
    EXPECT_TRUE(runner.marks.empty());
    EXPECT_TRUE(engine.log().Contains("cannot start"));
}

TEST_F(RoutineTest, StopAllRoutinesEndsEveryOne) {
    runner.StartRoutine(runner.Scaled(0.5f));
    runner.StartRoutine(runner.Real(0.5f));
    runner.StopAllRoutines();
    Frames(60);
    EXPECT_TRUE(runner.marks.empty());
}

TEST_F(RoutineTest, CallAfterFiresOnceAfterScaledDelayAndCanBeCancelled) {
    int fired = 0;
    runner.CallAfter(
        0.5f, [&] { ++fired; }, "boom");
    EXPECT_TRUE(runner.HasPendingCall("boom"));
    // 24 frames make 0.48 s; the 25th reaches 0.5 s.
    Frames(24);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(50);
    EXPECT_EQ(fired, 1);

    runner.CallAfter(
        0.5f, [&] { ++fired; }, "boom");
    runner.CallAfter(
        0.5f, [&] { fired += 10; }, "other");
    // Only the named call goes: the 1 from before plus 10 from "other" make 11. CancelCalls
    // without a name, below, takes the unnamed call too.
    runner.CancelCalls("boom");
    Frames(30);
    EXPECT_EQ(fired, 11);

    runner.CallAfter(0.5f, [&] { ++fired; });
    runner.CancelCalls();
    Frames(30);
    EXPECT_EQ(fired, 11);
}

// Owners' routines and calls interleave in the scheduler's slots, which are reused as
// routines end: ending one owner's work leaves everyone else's, whatever the slots hold.
TEST_F(RoutineTest, EndingOneOwnersWorkLeavesTheOthers) {
    Runner& other = engine.CreateObject("other").Add<Runner>();
    engine.Step(kFrame);
    int mine = 0, theirs = 0;
    for (int i = 0; i < 3; ++i) {
        runner.StartRoutine(runner.Scaled(0.5f));
        other.StartRoutine(other.Scaled(0.5f));
        runner.CallAfter(
            0.5f, [&] { ++mine; }, "boom");
        other.CallAfter(
            0.5f, [&] { ++theirs; }, "boom");
    }
    runner.StartRoutine(runner.OneFrame());  // ends next frame: its slot is free for the next one
    Frames(2);
    // These two may take the slot that OneFrame has given up, which breaks the alternating order
    // of the owners.
    other.StartRoutine(other.Scaled(0.5f));
    runner.StartRoutine(runner.Scaled(0.5f));

    EXPECT_TRUE(runner.HasPendingCall("boom"));
    runner.StopAllRoutines();
    runner.CancelCalls("boom");
    EXPECT_FALSE(runner.HasPendingCall());
    EXPECT_TRUE(other.HasPendingCall("boom"));
    // Drops the marks OneFrame left, so that a mark found later can only come from a routine that
    // should have ended.
    runner.marks.clear();
    // 30 frames are 0.6 s, enough for the routines started last: other ends up with 3 + 1 marks
    // and 3 calls.
    Frames(30);
    EXPECT_TRUE(runner.marks.empty());
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other.marks.size(), 4u);
    EXPECT_EQ(theirs, 3);
    EXPECT_FALSE(other.HasPendingCall());
}

// A destroyed behaviour's calls go with it, and the calls of those created after it in the
// same place (as a pool reuses objects) are theirs alone.
TEST_F(RoutineTest, ADestroyedOwnersCallsGoWithIt) {
    int fired = 0;
    for (int round = 0; round < 3; ++round) {
        engine::SceneObject& o = engine.CreateObject("shot");
        Runner& shot = o.Add<Runner>();
        shot.CallAfter(0.1f, [&] { ++fired; });
        shot.StartRoutine(shot.Scaled(0.1f));
        // Destroyed before any of the 5 frames its call needs have gone by. A call that outlived
        // its owner would add 1 to the final 10.
        engine.Destroy(o);
        Frames(1);
    }
    engine::SceneObject& kept = engine.CreateObject("kept");
    kept.Add<Runner>().CallAfter(0.1f, [&] { fired += 10; });
    Frames(10);
    EXPECT_EQ(fired, 10);
}

TEST_F(RoutineTest, ZeroDelayCallWaitsForTheNextFrame) {
    int fired = 0;
    runner.CallAfter(0.0f, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    struct Thrower : engine::Behaviour {
        Routine Boom() {
            // Because of this wait, the throw happens inside a later Step and not within
            // StartRoutine.
            co_await NextFrame();
            throw std::runtime_error("kaput");
        }
    };
    auto& t = engine.CreateObject("t").Add<Thrower>();
    t.StartRoutine(t.Boom());
    runner.StartRoutine(runner.Scaled(0.1f));
    Frames(10);
    EXPECT_TRUE(engine.log().Contains("kaput"));
    EXPECT_EQ(runner.marks.size(), 1u);
}

}  // namespace
