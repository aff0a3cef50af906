#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/rendering/GlowLight.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/SceneLighting.h"
#include "ShippedLevel.h"

namespace {

// What a player would call the light a level is drawn in, from the lighting's fields.
std::string HourOf(const engine::SceneLighting* light) {
    if (!light) return "none";
    if (!light->sunUp()) return "indoors";
    const float sky = (light->skyTop.r + light->skyTop.g + light->skyTop.b) / 3;
    if (sky < 0.15f) return "night";
    if (light->sunElevation < 15) return "dusk";
    const float sun = (light->sunColor.r + light->sunColor.g + light->sunColor.b) / 3;
    return sun < 0.6f ? "overcast" : "day";
}

struct LevelLight {
    const char* scene;
    int chapter;  // as the profile holds it
    int level;    // 0-based
    const char* hour;
};

// A level as the menu hands it over: the lighting drawn once the level controller has
// switched the level (and chapter 1's environment) on.
class OpenedLevel : public ::testing::Test {
protected:
    engine::Engine engine;

    void Open(const LevelLight& l) { ASSERT_NE(content_test::OpenShippedLevel(engine, l.scene, l.chapter, l.level), nullptr); }
    engine::Rendering& rendering() { return engine.System<engine::Rendering>(); }
};

class LevelLightingTest : public OpenedLevel, public ::testing::WithParamInterface<LevelLight> {};
class ReactorAlertTest : public OpenedLevel {};

TEST_P(LevelLightingTest, TheLevelIsDrawnInItsOwnLight) {
    const LevelLight& l = GetParam();
    Open(l);
    EXPECT_EQ(HourOf(rendering().lighting()), l.hour);
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, LevelLightingTest,
    ::testing::Values(LevelLight{"GameplayChapter01", 0, 0, "day"}, LevelLight{"GameplayChapter01", 0, 2, "day"},
                      LevelLight{"GameplayChapter01", 0, 3, "night"}, LevelLight{"GameplayChapter01", 0, 4, "night"},
                      LevelLight{"GameplayChapter02", 1, 0, "dusk"}, LevelLight{"GameplayChapter02", 1, 1, "overcast"},
                      LevelLight{"GameplayChapter02", 1, 2, "indoors"}, LevelLight{"GameplayChapter02", 1, 3, "indoors"},
                      LevelLight{"GameplayChapter02", 1, 4, "dusk"}, LevelLight{"GameplayChapter02", 1, 5, "day"},
                      LevelLight{"GameplayChapter02", 1, 6, "night"}, LevelLight{"GameplayChapter02", 1, 7, "indoors"},
                      LevelLight{"GameplayChapter02", 1, 8, "indoors"}),
    [](const auto& info) { return std::string(info.param.scene).substr(15) + "_Level" + std::to_string(info.param.level + 1); });

// The reactor alert is a red alarm: beacons that swell and fade, and nothing of another
// level left shining.
TEST_F(ReactorAlertTest, BeaconsPulseRed) {
    Open({"GameplayChapter02", 1, 8, "indoors"});
    int redPulses = 0;
    for (const engine::GlowLight* light : rendering().glowLights()) {
        EXPECT_NE(light->object().path().find("Level9"), std::string::npos) << light->object().path() << " shines in level 9";
        if (light->pulse > 0 && light->color.r > 0.8f && light->color.g < 0.3f) ++redPulses;
    }
    EXPECT_GE(redPulses, 4);
    EXPECT_GT(rendering().lighting()->ambient.r, rendering().lighting()->ambient.b) << "the alarm tints the room red";
}

}  // namespace
