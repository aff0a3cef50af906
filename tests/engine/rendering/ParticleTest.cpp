/*
 * Checks particles on their own and as an effect component makes them. Some tests put hand-made
 * particles into the ParticleWorld and advance it themselves. The others go through the Burst
 * helper, whose object emits its count as soon as it is switched on, and read the result back from
 * the world's particle list. Streams and trails emit over time, so their test steps the whole
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/rendering/ParticleBurst.h"
#include "engine/rendering/ParticleWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class ParticleTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::ParticleWorld& world() { return engine.System<engine::ParticleWorld>(); }

    // The object is switched off before the component is added, so setUp can fill in the fields
    // first. Switching it on at the end sends the count out with those values, before this
    // returns.
    engine::ParticleBurst& Burst(glm::vec3 at, const std::function<void(engine::ParticleBurst&)>& setUp, bool active = true) {
        engine::SceneObject& o = engine.CreateObject("Effect");
        o.transform().SetPosition(at);
        o.Activate(false);
        engine::ParticleBurst* burst = nullptr;
        {
            engine::Engine::ConstructionScope scope(engine);
            burst = &o.Add<engine::ParticleBurst>();
            setUp(*burst);
        }
        o.Activate(active);
        return *burst;
    }
};

TEST_F(ParticleTest, ParticlesFallSlowAndGoWhenTheirLifeIsOver) {
    engine::Particle falling;
    falling.velocity = {2, 0, 0};
    falling.gravity = 10;
    falling.life = 1;
    engine::Particle dragged = falling;
    dragged.gravity = 0;
    dragged.drag = 0.5f;
    dragged.life = 3;
    world().Emit(falling);
    world().Emit(dragged);
    world().Advance(0.5f);
    ASSERT_EQ(world().particles().size(), 2u);
    EXPECT_NEAR(world().particles()[0].position.x, 1.0f, 1e-4f);
    // One step of 0.5 s that updates the speed first gives a speed of 5 and then a fall of 2.5,
    // past the 2 asked for here. The exact curve, 10 * 0.5 * 0.5 / 2, would give only 1.25.
    EXPECT_LT(world().particles()[0].position.y, -2.0f) << "gravity pulls it down";
    EXPECT_LT(world().particles()[1].velocity.x, 1.6f) << "drag slows it";
    world().Advance(0.6f);
    ASSERT_EQ(world().particles().size(), 1u) << "the one-second particle is gone";
    EXPECT_FLOAT_EQ(world().particles()[0].life, 3);
}

TEST_F(ParticleTest, SizeAndColourChangeOverALifeAndAFadeInStartsUnseen) {
    engine::Particle p;
    p.life = 2;
    p.startSize = 1;
    p.endSize = 3;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
    p.age = 1;
    EXPECT_FLOAT_EQ(p.size(), 2);
    EXPECT_FLOAT_EQ(p.color().r, 0.5f);
    EXPECT_FLOAT_EQ(p.color().a, 0.5f);
    p.fadeIn = 0.5f;
    p.age = 0;
    EXPECT_FLOAT_EQ(p.color().a, 0);
    p.age = 0.5f;
    // A quarter of the life is over, so alpha has gone from 1 to 0.75. fadeIn is a share of the
    // life too, and 0.25 of 0.5 lets half of that through: 0.375.
    EXPECT_NEAR(p.color().a, 0.75f * 0.5f, 1e-5f);
}

TEST_F(ParticleTest, WithEffectsOffNothingIsMadeAndWhatWasThereGoes) {
    Burst({0, 0, 0}, [](engine::ParticleBurst& b) { b.count = 5; });
    EXPECT_EQ(world().particles().size(), 5u);
    world().SetEnabled(false);
    EXPECT_TRUE(world().particles().empty());
    Burst({0, 0, 0}, [](engine::ParticleBurst& b) { b.count = 5; });
    world().EmitStreak({0, 0, 0}, {1, 0, 0}, engine::Color::White(), 0.1f, 1);
    EXPECT_TRUE(world().particles().empty());
}

// Effects are looks: making them must not move the game's own random numbers, or a run
// would play differently with effects on and off.
TEST_F(ParticleTest, EffectsLeaveTheGamesRandomNumbersAlone) {
    // A second engine that makes no effects gives the number to expect: had the burst drawn from
    // its engine's sequence, the next values would differ.
    engine::Engine other;
    Burst({0, 0, 0}, [](engine::ParticleBurst& b) { b.count = 50; });
    EXPECT_EQ(engine.random().value(), other.random().value());
}

TEST_F(ParticleTest, ABurstSendsItsCountAlongItsDirectionWithinItsSpread) {
    Burst({3, 1, 0}, [](engine::ParticleBurst& b) {
        b.count = 40;
        b.direction = {0, 0, 1};
        b.spread = 30;
        b.speed = {2, 4};
        b.area = {0.5f, 0, 0};
    });
    ASSERT_EQ(world().particles().size(), 40u);
    for (const engine::Particle& p : world().particles()) {
        EXPECT_NEAR(p.position.y, 1, 1e-4f);
        EXPECT_NEAR(p.position.x, 3, 0.5f + 1e-4f);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2 - 1e-3f);
        EXPECT_LE(speed, 4 + 1e-3f);
        // z over speed is the cosine of the angle to +z, so a larger value means a narrower angle.
        EXPECT_GE(p.velocity.z / speed, std::cos(glm::radians(30.0f)) - 1e-4f) << "within 30 degrees of +z";
    }
}

TEST_F(ParticleTest, AStreamFlowsAtItsRateAndATrailFollowsTheMotion) {
    auto& stream = Burst({0, 0, 0}, [](engine::ParticleBurst& b) {
        b.count = 0;
        b.rate = 30;
        b.life = {5, 5};
    });
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    EXPECT_NEAR(static_cast<int>(world().particles().size()), 30, 1);
    // Off before Clear, or the stream would add to the list again in the steps below.
    stream.object().Activate(false);
    world().Clear();

    auto& bullet = Burst({0, 1, 0}, [](engine::ParticleBurst& b) {
        b.count = 0;
        b.trail = true;
        b.look = engine::ParticleLook::Spark;
        b.life = {0.1f, 0.1f};
    });
    engine.Step(kFrame);
    // The step before has noted the first place. Moving between steps gives the next one a stretch
    // of 0.5 along z to draw, and a life of 0.1 s outlasts that frame.
    bullet.transform().SetPosition({0, 1, 0.5f});
    engine.Step(kFrame);
    ASSERT_FALSE(world().particles().empty());
    const engine::Particle& streak = world().particles().back();
    EXPECT_EQ(streak.position, glm::vec3(0, 1, 0)) << "from where it was";
    EXPECT_EQ(streak.axis, glm::vec3(0, 0, 0.5f)) << "to where it is";
}

TEST_F(ParticleTest, AStreamsFirstBurstIsSpreadOverItsLifeAndAMarkFacesItsDirection) {
    Burst({0, 0, 0}, [](engine::ParticleBurst& b) {
        b.count = 30;
        b.rate = 1;
        b.life = {4, 4};
    });
    float oldest = 0;
    for (const engine::Particle& p : world().particles()) oldest = std::max(oldest, p.age);
    EXPECT_GT(oldest, 1.0f) << "as if it had been running";
    world().Clear();
    Burst({0, 0, 0}, [](engine::ParticleBurst& b) {
        b.count = 1;
        b.look = engine::ParticleLook::Mark;
        b.direction = {0, 0, -1};
    });
    ASSERT_EQ(world().particles().size(), 1u);
    EXPECT_EQ(world().particles()[0].axis, glm::vec3(0, 0, -1));
}

}  // namespace
