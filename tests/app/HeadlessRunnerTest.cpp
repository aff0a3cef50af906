#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/rendering/ParticleBurst.h"
#include "engine/rendering/ParticleWorld.h"

namespace {

// Nothing draws a headless run: its bursts make no particles, and the effects setting is
// as it was once the run is over.
TEST(HeadlessRunnerTest, MakesNoParticlesAndGivesTheEffectsSettingBack) {
    engine::Engine engine;
    engine::ParticleWorld& particles = engine.System<engine::ParticleWorld>();
    {
        engine::SceneObject& effect = engine.CreateObject("Effect");
        engine::Engine::ConstructionScope scope(engine);
        engine::ParticleBurst& burst = effect.Add<engine::ParticleBurst>();
        burst.rate = 100;
        burst.trail = true;
    }
    std::ostringstream log;
    {
        app::HeadlessRunner runner(engine, log);
        EXPECT_FALSE(particles.enabled());
        for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
        EXPECT_TRUE(particles.particles().empty());
    }
    EXPECT_TRUE(particles.enabled());
    engine.Step(1.0f / 60);
    EXPECT_FALSE(particles.particles().empty()) << "the burst makes particles again";
}

}  // namespace
