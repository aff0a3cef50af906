/*
 * Tests what a character's motor does on death, on grenade requests and when walking over a
 * navigation mesh. The fixture registers corpse and grenade templates, but the motor uses them
 * only once a test puts their names in deathEffect or grenadeTemplate, so each test decides
 * whether death leaves a corpse and whether a throw can start. Counting hooks show what the motor
 * reported, and lookups in the engine show what was made or removed. Release, fuse and walking
 * take engine time, so those tests step before they look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "kit/SupportKitScene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/KitHooks.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Grenade.h"

namespace {

std::shared_ptr<engine::FunctionTemplate> Template(engine::FunctionTemplate::BuildFn build) {
    return std::make_shared<engine::FunctionTemplate>(std::move(build));
}

// Counts top-level objects only; one parented under another is not seen. It shows that there is
// exactly one corpse, which a lookup by path could not.
int CountRoots(const engine::Engine& engine, const std::string& name) {
    int n = 0;
    for (const auto& root : engine.roots()) n += root->name() == name ? 1 : 0;
    return n;
}

class CharacterMotorTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter("Player", {3, 0, 4});
        // A quarter turn about y makes the character face +X instead of +Z, so a corpse or grenade
        // that ignored its facing would be noticed. The position away from the origin does the
        // same for placement.
        player.object->transform().SetRotation(engine::EulerDegrees({0, 90, 0}));
        player.health->died.Subscribe(*player.health, [this] { ++deathsHeard; });
        auto& hooks = engine.System<kit::KitHooks>();
        hooks.killEffect = [this](kit::CharacterMotor&) { ++killEffects; };
        hooks.grenadeRequest = [this](kit::CharacterMotor& m) {
            ++grenadeRequests;
            // Keeps the state at the latest request, which shows whether the hook ran before or
            // after the throw began.
            throwingWhenAsked = m.isThrowing();
        };
        // The auto& return type hands back the engine's own object; plain auto would return by
        // value.
        engine.templates().Register("corpse", Template([](engine::Engine & e, engine::SceneObject * parent) -> auto& {
                                        return e.CreateObject("corpse", parent);
                                    }));
        engine.templates().Register("grenade", Template([](engine::Engine & e, engine::SceneObject * parent) -> auto& {
                                        auto& g = e.CreateObject("grenade", parent);
                                        g.Add<engine::SphereCollider>().radius = 0.1f;
                                        g.Add<engine::PhysicsBody>();
                                        g.Add<kit::Grenade>();
                                        return g;
                                    }));
        Step();
    }

    kit_test::Character player;
    int deathsHeard = 0;
    int killEffects = 0;
    int grenadeRequests = 0;
    bool throwingWhenAsked = false;
};

TEST_F(CharacterMotorTest, DeathWithoutATemplateOnlyMarksTheCharacterDead) {
    player.motor->Die();
    // A second death must not be announced again.
    player.motor->Die();
    Step();
    EXPECT_TRUE(player.motor->isDead());
    EXPECT_EQ(deathsHeard, 1);
    EXPECT_EQ(killEffects, 0);
    EXPECT_EQ(engine.FindByPath("Player"), player.object) << "the character stays";
    EXPECT_EQ(engine.FindByPath("corpse"), nullptr);
}

TEST_F(CharacterMotorTest, DeathWithATemplateReplacesTheCharacterOnce) {
    // The Ref turns empty when the object is removed. player.object is a plain pointer and must
    // not be used after the step below.
    engine::Ref<engine::SceneObject> alive(player.object);
    player.motor->deathEffect = {"corpse"};
    player.motor->Die();
    player.motor->Die();
    // Both counts are checked before the step, so the event and the effect must run inside Die
    // itself.
    EXPECT_EQ(deathsHeard, 1);
    EXPECT_EQ(killEffects, 1);
    Step();
    EXPECT_FALSE(alive) << "the character is removed";
    engine::SceneObject* corpse = engine.FindByPath("corpse");
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_LT(engine::AngleDegrees(corpse->transform().rotation(), engine::EulerDegrees({0, 90, 0})), 0.01f);
    EXPECT_EQ(CountRoots(engine, "corpse"), 1);
}

TEST_F(CharacterMotorTest, GrenadeRequestsReachTheHookBeforeTheThrowCheck) {
    player.motor->grenadeTemplate = {"grenade"};
    player.motor->RequestGrenade();
    EXPECT_FALSE(throwingWhenAsked);
    EXPECT_TRUE(player.motor->isThrowing());
    player.motor->RequestGrenade();  // under way: heard, but no second throw
    EXPECT_EQ(grenadeRequests, 2);
    EXPECT_TRUE(throwingWhenAsked);

    // The cast drops the fraction, and two more frames make up for it: a release time of 0.51 s
    // would give 25.5, cut to 25, so 27 frames.
    Step(static_cast<int>(player.motor->grenadeReleaseTime / kFrame) + 2);
    auto* grenade = engine.FindFirst<kit::Grenade>();
    ASSERT_NE(grenade, nullptr) << "released into the world";
    const glm::vec3 heading = grenade->Get<engine::PhysicsBody>()->velocity();
    EXPECT_GT(heading.x, 0) << "thrown the way the character faces";
    // The fuse is read before the stepping starts; afterwards the grenade has exploded and its
    // pointer must not be used.
    Step(static_cast<int>(grenade->fuse / kFrame) + 2);
    EXPECT_FALSE(player.motor->isThrowing());
    EXPECT_EQ(CountRoots(engine, "grenade"), 0) << "one grenade, exploded";
}

TEST_F(CharacterMotorTest, ADeadCharacterNeitherMovesNorThrows) {
    player.motor->grenadeTemplate = {"grenade"};
    // No deathEffect is set, so the character stays in the scene and its motor can still be
    // called.
    player.motor->Die();
    player.motor->Move({1, 0, 0});
    player.motor->RequestGrenade();
    EXPECT_EQ(player.object->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_FALSE(player.motor->isThrowing());
    EXPECT_EQ(grenadeRequests, 1) << "the game still hears the request";
}

TEST_F(CharacterMotorTest, WalkingKeepsToTheNavigationMesh) {
    // A 10 x 10 floor around the origin; the character walks toward its far edge and on.
    MakeBox("floor", "Untagged", {0, -0.1f, 0}, {10, 0.2f, 10});
    // The mesh has to be built after the floor exists. The floor's top lies at y 0, as its centre
    // is at -0.1 and it is 0.2 thick, and its far edge is at z 5.
    ASSERT_TRUE(engine.System<engine::NavMesh>().Build());
    // Undoes the fixture's quarter turn, so that walking forward leads along +Z to that edge.
    player.object->transform().SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    player.script->held.move = {0, 1};
    Step(150);  // 3 s at 4 per second would be 12 units without the mesh
    const glm::vec3 at = player.object->transform().position();
    // The lower bound shows that the character really walked; without it, one that never moved
    // would pass the edge check.
    EXPECT_GT(at.z, 3.5f);
    EXPECT_LE(at.z, 5.0f) << "stopped at the floor's edge";
    EXPECT_NEAR(at.y, 0, 0.3f) << "on the floor's surface";
}

}  // namespace
