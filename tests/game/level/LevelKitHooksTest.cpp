/*
 * Checks how the level answers the kit: a player at zero health, an enemy's death, and the kit's
 * questions about aiming and the camera. Tests deal damage to kit characters and read the outcome
 * from GameManager and its panels. The first zero health opens a revive offer and holds back the
 * results; declining it, reaching zero again or having no offer fails the level.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/core/ObjectTemplate.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"
#include "kit/KitHooks.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"

namespace {

using game::GameManager;

class LevelKitHooksTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    void SetUp() override {
        Load();
        StartPlaying();
    }
    // A kit character that fights the player.
    kit::CharacterMotor& MakeKitEnemy() {
        engine::Engine::ConstructionScope scope(engine);
        auto& object = engine.CreateObject("Soldier");
        // The tag makes the level count this character as a kill, and the position keeps it well
        // away from the player's start and route.
        object.SetTag("Enemy");
        object.transform().SetPosition(glm::vec3(50, 0, 50));
        auto& motor = object.Add<kit::CharacterMotor>();
        object.Add<kit::CharacterHealth>();
        return motor;
    }
};

TEST_F(LevelKitHooksTest, ThePlayersFirstZeroHealthOpensTheReviveOfferOnce) {
    player().health->Deal(1000);
    EXPECT_TRUE(reviveOffer->active());
    // The profile counts the offer, which lets a later zero health be told from the first.
    EXPECT_EQ(profile.Revieve(), 1);
    EXPECT_FALSE(manager->resultsStarted());
    player().health->Deal(10);  // already at zero: nothing more
    EXPECT_FALSE(manager->resultsStarted());
}

TEST_F(LevelKitHooksTest, TheSecondZeroHealthInALevelFailsIt) {
    player().health->Deal(1000);
    manager->Refil();
    // The panel is closed by hand here, so the last check proves that the second zero health did
    // not open it again.
    reviveOffer->Activate(false);
    EXPECT_FLOAT_EQ(player().health->health(), 400);
    player().health->Deal(1000);
    EXPECT_TRUE(manager->resultsStarted());
    // Results start at once but the fail panel appears after a delay, so time has to run before it
    // is checked.
    StepSeconds(2.6f);
    EXPECT_TRUE(failPanel->active());
    EXPECT_FALSE(reviveOffer->active());
}

TEST_F(LevelKitHooksTest, DecliningTheOfferKillsThePlayerAndFailsTheLevel) {
    player().health->Deal(1000);
    // Declining does two things: it kills the motor, which zero health alone had not been shown to
    // do, and it starts the results.
    manager->Nothanks();
    EXPECT_FALSE(reviveOffer->active());
    EXPECT_TRUE(player().motor->isDead());
    EXPECT_TRUE(manager->resultsStarted());
    EXPECT_FALSE(GameManager::isAim(engine));
}

TEST_F(LevelKitHooksTest, WithoutAReviveOfferTheFirstZeroHealthFails) {
    manager->RewardInterstitial = nullptr;
    player().health->Deal(1000);
    EXPECT_TRUE(manager->resultsStarted());
}

TEST_F(LevelKitHooksTest, AKitCharacterTaggedEnemyCountsOnceAsAKillAndFalls) {
    kit::CharacterMotor& enemy = MakeKitEnemy();
    // A quota of 5 keeps one kill from completing the objective during the test.
    manager->TotalEnemies = 5;
    enemy.health()->Deal(1000);
    // The second blow lands on an enemy already at zero and must not raise the count to 2.
    enemy.health()->Deal(1000);
    EXPECT_EQ(manager->enemyCountSoFar(), 1);
    // Left standing at zero health it would stay a target for ever.
    EXPECT_TRUE(enemy.isDead());
}

// A kit character's kill has no kill effect: its wreck appears and time runs on.
TEST_F(LevelKitHooksTest, ADeathEffectLeavesItsWreckWithNoKillSlowMotion) {
    // The death effect is looked up by name, so the template has to be registered under "Wreck"
    // before the enemy dies.
    engine.templates().Register("Wreck", std::make_shared<engine::FunctionTemplate>(
                                             [](engine::Engine& e, engine::SceneObject* parent) -> engine::SceneObject& {
                                                 return e.CreateObject("Wreck", parent);
                                             }));
    kit::CharacterMotor& enemy = MakeKitEnemy();
    enemy.deathEffect.name = "Wreck";
    enemy.Die();
    engine.Step(1.0f / 60);
    EXPECT_NE(engine.FindByPath("Wreck"), nullptr);
    EXPECT_FLOAT_EQ(engine.time().scale(), 1.0f);
}

TEST_F(LevelKitHooksTest, TheAimMarkerAndCameraHooksFollowTheLevel) {
    kit::KitHooks& hooks = engine.System<kit::KitHooks>();
    GameManager::isAim(engine) = true;
    EXPECT_TRUE(hooks.aimFlag());
    manager->BtnAction("pause");
    // The hook follows the flag as it changes: pausing switches aiming off and the next call
    // reports it.
    EXPECT_FALSE(hooks.aimFlag());
    EXPECT_EQ(hooks.playerCamera(), camera);
}

}  // namespace
