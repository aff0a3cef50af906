/*
 * Tests how a character loses and regains health, both through hits sent to its object and through
 * direct calls to Deal. The fixture records each health value told to listeners and counts runs of
 * the engine-wide zero-health hook, and the tests compare these with the health left. A hit can be
 * ignored during a throw or, if it is melee, while blocking; a direct deal during a throw still
 * hurts. Time moves only through Step, 0.02 s a frame, so delays are written as frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/SupportKitScene.h"
#include "kit/KitHooks.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/input/ScriptedInput.h"

namespace {

using kit::HitRecord;
using kit::HitType;

// Both vectors are zero and both pointers null, so the tests vary only damage, type and reaction
// delay.
HitRecord Hit(float damage, HitType type = HitType::Rifle, float reactionDelay = 1.0f) {
    return HitRecord(glm::vec3(0), glm::vec3(0), damage, nullptr, nullptr, type, reactionDelay);
}

class CharacterHealthTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter();
        // This hook counts and does not call Die, so a test can bring a character at zero back
        // with SetHealth.
        engine.System<kit::KitHooks>().zeroHealth = [this](kit::CharacterHealth&) { ++zeroHealthRuns; };
        player.health->healthChanged.Subscribe(*player.health, [this](float h) { notified.push_back(h); });
        player.health->died.Subscribe(*player.health, [this] { ++deaths; });
        Step();
    }

    kit_test::Character player;
    int zeroHealthRuns = 0;
    int deaths = 0;
    std::vector<float> notified;
};

// Each case starts from health 100 of 100 and applies its steps in order.
struct DealCase {
    std::string name;
    float multiplier;
    bool damageEnabled;
    std::vector<float> directDeals;  // after one "OnHit" of `hitDamage`, if any
    float hitDamage;                 // 0: no hit
    float expectedHealth;
    // The health told at each change, in order; a call that leaves health as it was adds no entry.
    std::vector<float> expectedNotifications;
    int expectedZeroHealthRuns;
};

TEST_F(CharacterHealthTest, DealRule) {
    // In the overkill case the first 60 leaves 40, the second would give -20 and stops at 0, and
    // the third finds nothing to take, hence two notifications and one run of the rule. In the
    // healing case 70 plus 50 would be 120 and stops at 100.
    const DealCase cases[] = {
        {"bullet: hit 5 then deal 5", 1, true, {5}, 5, 90, {95, 90}, 0},
        {"killing hit, then a deal does nothing", 1, true, {5}, 150, 0, {0}, 1},
        {"damage switched off", 1, false, {20}, 20, 100, {}, 0},
        {"multiplier doubles", 2, true, {10}, 0, 80, {80}, 0},
        {"multiplier zero changes nothing, so tells no one", 0, true, {10}, 0, 100, {}, 0},
        {"negative amounts heal up to the maximum only", 1, true, {30, -50}, 0, 100, {70, 100}, 0},
        {"overkill by deals stops at zero, rule runs once", 1, true, {60, 60, 60}, 0, 0, {40, 0}, 1},
    };
    for (const DealCase& c : cases) {
        SCOPED_TRACE(c.name);
        player.health->SetHealth(100);
        player.health->maxHealth = 100;
        player.health->damageMultiplier = c.multiplier;
        player.health->damageEnabled = c.damageEnabled;
        // SetHealth tells listeners too, so the records are emptied after it and before the case's
        // own hits and deals.
        notified.clear();
        zeroHealthRuns = 0;
        // 60 frames are 1.2 s, longer than the 1 s delay that Hit gives by default.
        Step(60);  // past any reaction spacing of the last case

        if (c.hitDamage > 0) kit::SendHit(*player.object, Hit(c.hitDamage));
        for (float amount : c.directDeals) player.health->Deal(amount);

        EXPECT_FLOAT_EQ(player.health->health(), c.expectedHealth);
        EXPECT_EQ(notified, c.expectedNotifications);
        EXPECT_EQ(zeroHealthRuns, c.expectedZeroHealthRuns);
    }
}

TEST_F(CharacterHealthTest, SettingHealthIgnoresTheMaximumAndTellsListeners) {
    player.health->SetHealth(400);
    EXPECT_FLOAT_EQ(player.health->health(), 400);
    EXPECT_EQ(notified, std::vector<float>{400});
    // 400 less 1 is 399, which is then cut to 100.
    player.health->Deal(1);  // the clamp brings an over-full character back to its maximum
    EXPECT_FLOAT_EQ(player.health->health(), 100);
}

TEST_F(CharacterHealthTest, ZeroHealthRuleNeedsAMotor) {
    auto& crate = engine.CreateObject("crate");
    // The crate gets health but no motor: its health still stops at 0, only the rule does not run.
    auto& health = crate.Add<kit::CharacterHealth>();
    health.Deal(500);
    EXPECT_FLOAT_EQ(health.health(), 0);
    EXPECT_EQ(zeroHealthRuns, 0);
}

TEST_F(CharacterHealthTest, ACharacterOwnHookReplacesTheEngineWideOne) {
    int own = 0;
    player.health->onZeroHealth = [&own](kit::CharacterHealth&) { ++own; };
    player.health->Deal(100);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(zeroHealthRuns, 0);
}

TEST_F(CharacterHealthTest, ADeadCharacterTakesNoMoreDamage) {
    // Die leaves health at 100, so it is the dead state that turns the deal away, not empty
    // health.
    player.motor->Die();
    player.health->Deal(100);
    EXPECT_FLOAT_EQ(player.health->health(), 100);
    EXPECT_EQ(zeroHealthRuns, 0);
}

TEST_F(CharacterHealthTest, ThrowingIgnoresHitsAndBlockingStopsOnlyMelee) {
    // Throwing: a grenade template is needed for a throw to start.
    auto build = [](engine::Engine & e, engine::SceneObject * parent) -> auto& { return e.CreateObject("g", parent); };
    engine.templates().Register("grenade", std::make_shared<engine::FunctionTemplate>(build));
    player.motor->grenadeTemplate = {"grenade"};
    player.motor->RequestGrenade();
    ASSERT_TRUE(player.motor->isThrowing());
    kit::SendHit(*player.object, Hit(10));
    EXPECT_FLOAT_EQ(player.health->health(), 100);
    player.health->Deal(10);  // a direct deal is not hit handling
    EXPECT_FLOAT_EQ(player.health->health(), 90);
    // 1.2 s lets the throw finish; a throw still under way would swallow the hits below and hide
    // the effect of blocking.
    Step(60);
    ASSERT_FALSE(player.motor->isThrowing());

    player.motor->SetBlocking(true);
    kit::SendHit(*player.object, Hit(10, HitType::Machete));
    EXPECT_FLOAT_EQ(player.health->health(), 90);
    kit::SendHit(*player.object, Hit(10, HitType::Rifle));
    EXPECT_FLOAT_EQ(player.health->health(), 80);
}

TEST_F(CharacterHealthTest, ReactionsAreSpacedByTheDelayButEveryHitHurts) {
    kit::SendHit(*player.object, Hit(1, HitType::Rifle, 0.5f));
    // No time passes between the two hits, so the second falls within the 0.5 s spacing: it takes
    // health from 99 to 98 but starts no reaction.
    kit::SendHit(*player.object, Hit(1, HitType::Rifle, 0.5f));
    EXPECT_EQ(player.health->hitReactionCount(), 1);
    EXPECT_FLOAT_EQ(player.health->health(), 98);
    Step(26);  // 0.52 s
    kit::SendHit(*player.object, Hit(1, HitType::Rifle, 0.5f));
    EXPECT_EQ(player.health->hitReactionCount(), 2);
}

TEST_F(CharacterHealthTest, ListenersOfADestroyedOwnerAreDropped) {
    int heard = 0;
    auto& bar = engine.CreateObject("bar");
    // The bar owns this subscription, so it ends with the bar, although the health that sends the
    // event lives on.
    player.health->healthChanged.Subscribe(bar, [&heard](float) { ++heard; });
    player.health->Deal(1);
    engine.Destroy(bar);
    Step();
    player.health->Deal(1);
    EXPECT_EQ(heard, 1);
}

}  // namespace
