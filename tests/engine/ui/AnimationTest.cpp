/*
 * Steps a real engine and reads back isPlaying, elapsed and Sample to check engine::Animation. The
 * fixture tests start from a disabled component with a one second duration, set its fields, enable
 * or play it and run quarter-second frames; a default UIEffect is their resting look. The
 * parameterised test builds its own engine for each case and compares the effect sampled at one
 * point of a looping cycle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Animation.h"

namespace {

using engine::Animation;
using engine::AnimationEffect;
using engine::UIEffect;

constexpr float kFrame = 0.25f;  // large frames keep the sums exact

class AnimationTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::SceneObject& label = engine.CreateObject("RewardText");
    // Initialised by AddDisabled, which uses engine and label, so it must stay declared after
    // both.
    Animation& animation = AddDisabled();

    Animation& AddDisabled() {
        engine::Engine::ConstructionScope scope(engine);
        auto& a = label.Add<Animation>();
        // Switched off while the scope is still open, so a test can set fields before enabling
        // starts playback.
        a.SetEnabled(false);
        a.duration = 1.0f;
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST_F(AnimationTest, EnablingPlaysAndDisablingStops) {
    Frames(1);
    EXPECT_FALSE(animation.isPlaying());

    animation.SetEnabled(true);
    EXPECT_TRUE(animation.isPlaying());
    Frames(3);  // OnBegin and the first OnFrame share a frame
    EXPECT_FLOAT_EQ(animation.elapsed(), 0.75f);

    animation.SetEnabled(false);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.Sample(), UIEffect{});
}

TEST_F(AnimationTest, ReactivatingTheObjectRestartsIt) {
    // Fade tells a restart from rest, because it samples alpha 0 at 0 s. The three frames first
    // move elapsed off zero, so the reset shows.
    animation.effect = AnimationEffect::Fade;
    animation.SetEnabled(true);
    Frames(3);
    label.Activate(false);
    label.Activate(true);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FLOAT_EQ(animation.elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(animation.Sample().alpha, 0.0f);
}

TEST_F(AnimationTest, AOneShotEndsAtRestAndALoopKeepsGoing) {
    animation.effect = AnimationEffect::Slide;
    animation.slideFrom = {0, 100};
    animation.SetEnabled(true);
    // Three frames make 0.75 s of the 1 s duration; the fourth reaches 1.0 and ends the run.
    Frames(3);
    EXPECT_TRUE(animation.isPlaying());
    Frames(1);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.Sample(), UIEffect{});

    animation.loop = true;
    // The component is still enabled after its run ended, so Play starts it again. Ten frames
    // cover 2.5 s, two and a half cycles.
    animation.Play();
    Frames(10);
    EXPECT_TRUE(animation.isPlaying());
}

TEST_F(AnimationTest, FrozenTimeHoldsItUnlessItRunsOnRealTime) {
    animation.SetEnabled(true);
    engine.time().SetScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(animation.elapsed(), 0.0f);

    // Changed mid-play without a restart: two more frames add 2 x 0.25 = 0.5 s although the scale
    // is still 0.
    animation.realTime = true;
    Frames(2);
    EXPECT_FLOAT_EQ(animation.elapsed(), 0.5f);
}

TEST_F(AnimationTest, PlayAndStopCanBeCalledDirectly) {
    animation.playAutomatically = false;
    animation.SetEnabled(true);
    EXPECT_FALSE(animation.isPlaying());
    animation.Play();
    Frames(3);
    EXPECT_TRUE(animation.isPlaying());
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(animation.elapsed(), 0.0f);
}

struct EffectCase {
    const char* name;
    AnimationEffect effect;
    float elapsed;  // seconds into a 1 s looping cycle
    UIEffect expected;
};

class AnimationEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(AnimationEffects, SampleMidCycle) {
    const EffectCase& c = GetParam();
    engine::Engine engine;
    auto& animation = engine.CreateObject("Element").Add<Animation>();
    animation.effect = c.effect;
    animation.loop = true;
    animation.pulseScale = 1.2f;
    animation.slideFrom = {-200, 0};
    animation.Play();
    // A zero-length step lets start-up happen without using cycle time. The loop then adds a
    // quarter second per pass, two passes for 0.5 s, so case times must be multiples of 0.25 or
    // the last step runs past them.
    engine.Step(0);  // Start
    for (float t = 0; t < c.elapsed; t += 0.25f) engine.Step(0.25f);

    const UIEffect at = animation.Sample();
    EXPECT_NEAR(at.scale, c.expected.scale, 1e-5f);
    EXPECT_NEAR(at.alpha, c.expected.alpha, 1e-5f);
    EXPECT_NEAR(at.offset.x, c.expected.offset.x, 1e-3f);
    EXPECT_NEAR(at.offset.y, c.expected.offset.y, 1e-3f);
}

// Expected values read offset, scale, alpha. Slide at half time has 50 of its 200 units left, not
// the 100 a straight line would leave, which pins the easing.
INSTANTIATE_TEST_SUITE_P(Effects, AnimationEffects,
                         ::testing::Values(EffectCase{"PulsePeaksHalfway", AnimationEffect::Pulse, 0.5f, {{0, 0}, 1.2f, 1}},
                                           EffectCase{"PulseBackAfterACycle", AnimationEffect::Pulse, 1.0f, {{0, 0}, 1.0f, 1}},
                                           EffectCase{"BlinkShownInFirstHalf", AnimationEffect::Blink, 0.25f, {{0, 0}, 1, 1}},
                                           EffectCase{"BlinkHiddenInSecondHalf", AnimationEffect::Blink, 0.75f, {{0, 0}, 1, 0}},
                                           EffectCase{"SlideEasesIn", AnimationEffect::Slide, 0.5f, {{-50, 0}, 1, 1}},
                                           EffectCase{"FadeHalfway", AnimationEffect::Fade, 0.5f, {{0, 0}, 1, 0.5f}},
                                           EffectCase{"NamedClipOnly", AnimationEffect::None, 0.5f, {{0, 0}, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
