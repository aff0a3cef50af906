/*
 * Checks the text of the kill counter and the clock, and the health bars shown over hurt enemies.
 * The bar fixture gives the display a camera and two bars, each with a filled image as its first
 * child. Tests place enemies, change their health and step the engine, since the display hands out
 * its bars anew as frames run.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/enemies/HealthBarAnchor.h"
#include "game/enemies/EnemyHealthBars.h"
#include "game/level/LevelProgressDisplay.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"

namespace {

TEST(LevelProgressDisplayTest, KillsAgainstTheQuotaAndTheClockReadAsAPlayerExpects) {
    using game::LevelProgressDisplay;
    EXPECT_EQ(LevelProgressDisplay::FormatKills(2, 5), "2/5");
    EXPECT_EQ(LevelProgressDisplay::FormatKills(6, 5), "5/5") << "an overshoot still reads as met";
    EXPECT_EQ(LevelProgressDisplay::FormatKills(1, 0), "") << "no quota before the first checkpoint";
    EXPECT_EQ(LevelProgressDisplay::FormatClock(0), "0:00");
    // Part seconds are dropped, not rounded: 75.9 counts as 75, which is one minute and 15
    // seconds.
    EXPECT_EQ(LevelProgressDisplay::FormatClock(75.9f), "1:15");
    EXPECT_EQ(LevelProgressDisplay::FormatClock(600), "10:00");
}

// Bars float over the enemies that have been hurt and still stand, the nearest first; an
// unhurt, dead or unseen enemy has none.
class EnemyHealthBarsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    kit::ThirdPersonCamera* camera = nullptr;  // at the origin looking along +z
    game::EnemyHealthBars* display = nullptr;
    // Holds the same bars in the same order as display->bars, so index 0 here is the bar the
    // display fills first.
    std::vector<engine::SceneObject*> bars;

    void SetUp() override {
        engine::Engine::ConstructionScope scope(engine);
        camera = &engine.CreateObject("Camera").Add<kit::ThirdPersonCamera>();
        engine::SceneObject& hud = engine.CreateObject("Bars");
        display = &hud.Add<game::EnemyHealthBars>();
        display->camera = camera;
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& bar = engine.CreateObject("Bar", &hud);
            bar.Add<engine::UiRect>();
            bar.Add<engine::Image>();
            // The fill must stay the bar's first child, because FillOf reads child 0.
            engine.CreateObject("Fill", &bar).Add<engine::Image>().type = engine::ImageType::Filled;
            display->bars.emplace_back(bar);
            bars.push_back(&bar);
        }
    }
    // Maximum and current health both start at 100, so an enemy begins unhurt and SetHealth(60)
    // means a fill of 0.6.
    kit::CharacterHealth& Enemy(glm::vec3 at) {
        engine::Engine::ConstructionScope scope(engine);
        engine::SceneObject& o = engine.CreateObject("Soldier");
        o.transform().SetPosition(at);
        auto& health = o.Add<kit::CharacterHealth>();
        health.maxHealth = 100;
        health.SetHealth(100);
        o.Add<game::HealthBarAnchor>();
        return health;
    }
    const engine::Image& FillOf(int bar) { return *bars[static_cast<std::size_t>(bar)]->child(0).Get<engine::Image>(); }
};

TEST_F(EnemyHealthBarsTest, HurtEnemiesInSightGetABarNearestFirst) {
    // The far enemy is created first, so bars given out in creation order would fail the checks
    // below.
    kit::CharacterHealth& far = Enemy({3, 0, 30});
    kit::CharacterHealth& near = Enemy({-3, 0, 10});
    Enemy({0, 0, 15});                                  // unhurt
    // At distance 10 this one is slightly closer than the near enemy, at about 10.4. If it were
    // not left out, it would take bar 0.
    kit::CharacterHealth& behind = Enemy({0, 0, -10});  // behind the camera
    engine.Step(1.0f / 60);
    EXPECT_FALSE(bars[0]->active()) << "nobody is hurt";
    far.SetHealth(20);
    near.SetHealth(60);
    behind.SetHealth(10);
    engine.Step(1.0f / 60);
    ASSERT_TRUE(bars[0]->active());
    ASSERT_TRUE(bars[1]->active());
    EXPECT_FLOAT_EQ(FillOf(0).fillAmount(), 0.6f) << "the nearest first";
    EXPECT_EQ(FillOf(0).color, game::EnemyHealthBars::ColorFor(0.6f));
    EXPECT_LT(bars[0]->Get<engine::UiRect>()->WorldRect().center().x, 640) << "over the enemy on the left";
    EXPECT_FLOAT_EQ(FillOf(1).fillAmount(), 0.2f);
    // With the near enemy dead, the far one moves from bar 1 to bar 0 and bar 1 switches off.
    near.SetHealth(0);
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(FillOf(0).fillAmount(), 0.2f) << "a dead enemy's bar goes";
    EXPECT_FALSE(bars[1]->active());
}

TEST(EnemyHealthBarsColourTest, GreenThenYellowThenRed) {
    using game::EnemyHealthBars;
    // The checks compare channels and loose limits, so the shades can be tuned while 0.9 stays
    // mainly green, 0.5 mixes strong red and green, and 0.2 has little green.
    EXPECT_GT(EnemyHealthBars::ColorFor(0.9f).g, EnemyHealthBars::ColorFor(0.9f).r);
    EXPECT_GT(EnemyHealthBars::ColorFor(0.5f).r, 0.9f);
    EXPECT_GT(EnemyHealthBars::ColorFor(0.5f).g, 0.7f);
    EXPECT_LT(EnemyHealthBars::ColorFor(0.2f).g, 0.3f);
}

}  // namespace
