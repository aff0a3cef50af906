/*
 * Checks how lights reach the renderer and what they work out for themselves. AddTo puts a light
 * on a new object, after which Rendering knows it without a frame being stepped; switching the
 * object off and on takes it out and puts it back. Sun direction and glow brightness are read
 * straight from the component, so nothing has to be drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/rendering/GlowLight.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/SceneLighting.h"

namespace {

class SceneLightingTest : public ::testing::Test {
protected:
    engine::Engine engine;

    template <typename T>
    T& AddTo(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = engine.CreateObject(name, parent);
        // The scope closes as the function returns, so the light is in place by the time the
        // caller asks the renderer for it.
        engine::Engine::ConstructionScope scope(engine);
        return o.Add<T>();
    }
    engine::Rendering& rendering() { return engine.System<engine::Rendering>(); }
};

TEST_F(SceneLightingTest, TheSunStandsWhereItsHeadingAndElevationSay) {
    auto& light = AddTo<engine::SceneLighting>("Lighting");
    struct Case {
        float heading, elevation;
        glm::vec3 toward;
    };
    // Heading turns from +z towards +x and elevation lifts from the horizon: 180 and 45 give (0,
    // sin 45, -cos 45). At an elevation of 90 only y is left.
    for (const Case& c :
         {Case{0, 0, {0, 0, 1}}, Case{90, 0, {1, 0, 0}}, Case{180, 45, {0, 0.7071f, -0.7071f}}, Case{0, 90, {0, 1, 0}}}) {
        light.sunHeading = c.heading;
        light.sunElevation = c.elevation;
        const glm::vec3 v = light.towardSun();
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(v[a], c.toward[a], 1e-4f) << c.heading << "/" << c.elevation << " axis " << a;
    }
    light.sunElevation = -5;
    EXPECT_FALSE(light.sunUp()) << "a sun below the horizon lights nothing";
}

// A level's own lighting comes on with the level, after the scene's: the one switched on
// last is drawn, and switching it off gives the scene's back.
TEST_F(SceneLightingTest, TheLightingSwitchedOnLastIsTheOneDrawn) {
    EXPECT_EQ(rendering().lighting(), nullptr);
    auto& scene = AddTo<engine::SceneLighting>("SceneLight");
    EXPECT_EQ(rendering().lighting(), &scene);
    auto& level = AddTo<engine::SceneLighting>("LevelLight");
    EXPECT_EQ(rendering().lighting(), &level);
    level.object().Activate(false);
    EXPECT_EQ(rendering().lighting(), &scene);
    // With the level off, the scene's lighting goes off and on and the level's follows, so the
    // level's is the latest. The second round ends with the scene's instead.
    scene.object().Activate(false);
    scene.object().Activate(true);
    level.object().Activate(true);
    EXPECT_EQ(rendering().lighting(), &level);
    scene.object().Activate(false);
    scene.object().Activate(true);
    EXPECT_EQ(rendering().lighting(), &scene);
}

TEST_F(SceneLightingTest, GlowLightsShineWhileTheirObjectIsActive) {
    auto& lamp = AddTo<engine::GlowLight>("Lamp");
    auto& other = AddTo<engine::GlowLight>("Other");
    EXPECT_EQ(rendering().glowLights().size(), 2u);
    lamp.object().Activate(false);
    ASSERT_EQ(rendering().glowLights().size(), 1u);
    EXPECT_EQ(rendering().glowLights()[0], &other);
    lamp.object().Activate(true);
    EXPECT_EQ(rendering().glowLights().size(), 2u);
}

TEST_F(SceneLightingTest, APulseSwellsAndAFlickerOnlyEverDims) {
    auto& light = AddTo<engine::GlowLight>("Beacon");
    light.intensity = 2;
    EXPECT_FLOAT_EQ(light.BrightnessAt(0.3), 2) << "steady without pulse or flicker";
    light.pulse = 1;
    EXPECT_NEAR(light.BrightnessAt(0), 2, 1e-4f);
    // A pulse of 1 is at full brightness at 0 and dark half a second later.
    EXPECT_NEAR(light.BrightnessAt(0.5), 0, 1e-4f);
    light.pulse = 0;
    light.flicker = 0.5f;
    float lowest = 2, highest = 0;
    // The samples cover about 2.6 s. A flicker of 0.5 may take away half of the intensity, which
    // puts the floor at 2 * 0.5 = 1.
    for (int i = 0; i < 200; ++i) {
        const float k = light.BrightnessAt(i * 0.013);
        lowest = std::min(lowest, k);
        highest = std::max(highest, k);
        EXPECT_EQ(k, light.BrightnessAt(i * 0.013)) << "the same moment, the same brightness";
    }
    EXPECT_GE(lowest, 1.0f - 1e-4f);
    EXPECT_LE(highest, 2.0f + 1e-4f);
    EXPECT_GT(highest - lowest, 0.3f) << "it does flicker";
}

}  // namespace
