/*
 * Runs the level's moving and sounding props inside a ready-made enemy scene and checks them from
 * outside. A test finds a prop by its path, moves the player, changes the time scale or the sound
 * setting, steps frames, and then reads transforms, active flags, material offsets or recorded
 * audio. Sounds are counted from the audio recorder rather than heard. Steps and game seconds are
 * not interchangeable here, since some props stop at time scale 0 and others keep going.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Renderer.h"
#include "game/enemies/SupportEnemyScene.h"
#include "game/profile/PlayerProfile.h"
#include "game/props/GateController.h"
#include "game/props/SoundController.h"
#include "game/props/SoundsHandler.h"
#include "game/props/StreetLightsCOntroller.h"
#include "game/props/rotating.h"

namespace {

using enemy_test::EnemyScene;

class PropsTest : public ::testing::Test {
protected:
    EnemyScene scene{"PropsRange"};

    std::size_t Sounds(engine::AudioEventKind kind, const std::string& clip) {
        return scene.engine.System<engine::Audio>().recorder()->Count(kind, clip);
    }
    // The scene's gate, with the shipped gate sounds it took from the scene's handler.
    game::GateController& Gate() { return scene.Get<game::GateController>("Gate"); }
    // Local to the gate: -1 is shut and -2.9 is fully open, so a smaller x means a wider gap.
    float LeftDoorX() { return scene.FindByPath("Gate/DoorLeft").transform().localPosition().x; }
};

TEST_F(PropsTest, AGateSlidesOpenAndShutForThePlayerOnlyWithItsSounds) {
    game::GateController& gate = Gate();
    EXPECT_EQ(gate.doorOpenClip.name, "DoorOpen") << "taken from the scene's handler";
    EXPECT_EQ(gate.doorCloseClip.name, "DoorClose");
    engine::SceneObject& crate = scene.engine.CreateObject("Crate");
    // The crate stands where the player will stand later. Waiting 1.5 s with only the crate there
    // shows that a collider alone does not open the gate, so this check has to come before the
    // player moves.
    crate.transform().SetPosition({0, 1, 10});
    {
        engine::Engine::ConstructionScope build(scene.engine);
        crate.Add<engine::SphereCollider>();
    }
    scene.StepGameSeconds(1.5f);
    EXPECT_FALSE(gate.open());
    EXPECT_FLOAT_EQ(LeftDoorX(), -1) << "shut";
    scene.MovePlayerTo({0, 0, 10});
    scene.Step(2);
    EXPECT_TRUE(gate.open());
    EXPECT_TRUE(gate.thisAnimator.get() == gate.object().Get<engine::Animator>());
    EXPECT_EQ(Sounds(engine::AudioEventKind::PlayOnce, "DoorOpen"), 1u);
    // Half a second in, the door must be between its end positions, which proves that it slides
    // rather than jumps.
    scene.StepGameSeconds(0.5f);
    EXPECT_LT(LeftDoorX(), -1.5f) << "sliding aside";
    EXPECT_GT(LeftDoorX(), -2.5f);
    scene.StepGameSeconds(1);
    EXPECT_FLOAT_EQ(LeftDoorX(), -2.9f) << "open";
    scene.MovePlayerTo({0, 0, 0});
    scene.Step(2);
    EXPECT_FALSE(gate.open());
    EXPECT_EQ(Sounds(engine::AudioEventKind::PlayOnce, "DoorClose"), 1u);
    scene.StepGameSeconds(1.5f);
    EXPECT_FLOAT_EQ(LeftDoorX(), -1) << "shut again";
}

TEST_F(PropsTest, WithSoundOffAGateMovesSilently) {
    // Written through a temporary profile over the engine's own settings, and before the player
    // arrives, so the gate finds sound off when it opens.
    game::PlayerProfile(scene.engine.settings()).SetSound(0);
    game::GateController& gate = Gate();
    scene.MovePlayerTo({0, 0, 10});
    scene.Step(2);
    EXPECT_TRUE(gate.open());
    scene.StepGameSeconds(1.5f);
    EXPECT_FLOAT_EQ(LeftDoorX(), -2.9f);
    EXPECT_EQ(Sounds(engine::AudioEventKind::PlayOnce, "DoorOpen"), 0u);
}

TEST_F(PropsTest, TheLampLightsWithinThreeQuartersOfASecondThenFlickers) {
    engine::SceneObject& lamp = scene.FindByPath("StreetLight");
    engine::SceneObject& lit = *lamp.FindByPath("Lit");
    // The switch time varies, so this steps until the lamp lights. The cap of 100 frames ends the
    // loop if it never does, and the check below then fails.
    for (int i = 0; i < 100 && !lit.active(); ++i) scene.Step();
    EXPECT_TRUE(lit.active()) << "the first switch lights it";
    EXPECT_FALSE(lamp.FindByPath("Unlit")->active());
    EXPECT_LE(scene.engine.time().gameTime(), 0.75f + 2 * EnemyScene::kFrame) << "from the scene's start";
    int switches = 0;
    bool was = lit.active();
    for (int i = 0; i < 500; ++i) {  // 10 s: 5 to 20 switches
        scene.Step();
        // Counts a switch when the state differs from the previous frame. The upper bound is 21,
        // one above the 20 expected, to allow for a switch at the edge of the window.
        switches += lit.active() != was ? 1 : 0;
        was = lit.active();
    }
    EXPECT_GE(switches, 5);
    EXPECT_LE(switches, 21);
}

TEST_F(PropsTest, ASpinnerTurnsADegreeAFrameEvenWhilePaused) {
    engine::SceneObject& fan = scene.FindByPath("Spinner");
    const float before = fan.transform().eulerAngles().y;
    // At scale 0 game time stands still, so the turn has to come from the frame count: 10 frames
    // give 10 degrees. The plain subtraction holds only while the angle does not pass 360.
    scene.engine.time().SetScale(0);
    scene.Step(10);
    EXPECT_NEAR(fan.transform().eulerAngles().y - before, 10, 1e-3f);
}

TEST_F(PropsTest, WaterScrollsAFifthOfItsTexturePerSecondAndStopsWhilePaused) {
    // Held by reference, so the later reads see the offset as it is then. Ten seconds at 0.2 per
    // second must add 2.0, where a wrapped offset would show less.
    const engine::Material& look = scene.FindByPath("Water").Get<engine::Renderer>()->material();
    const float before = look.textureOffset().y;
    scene.StepGameSeconds(10);
    EXPECT_NEAR(look.textureOffset().y - before, 2.0f, 0.01f) << "and it does not wrap";
    EXPECT_EQ(look.textureOffset().x, 0);
    scene.engine.time().SetScale(0);
    const float paused = look.textureOffset().y;
    scene.Step(20);
    EXPECT_FLOAT_EQ(look.textureOffset().y, paused);
}

TEST_F(PropsTest, ASignKeepsFacingThePlayer) {
    engine::SceneObject& sign = scene.FindByPath("FacingSign");
    scene.MovePlayerTo({6, 0, -6});
    scene.Step();
    const glm::vec3 forward = sign.transform().forward();
    // The forward vector has length 1, so an x near 1 also means that y and z are near 0 and the
    // sign looks straight along x.
    EXPECT_NEAR(forward.x, 1, 1e-3f);
    scene.engine.Destroy(scene.player());
    scene.Step(3);
    EXPECT_NEAR(sign.transform().forward().x, 1, 1e-3f) << "with the player gone it stays as it was";
}

TEST_F(PropsTest, AnAmbientSoundFollowsTheSettingWhenItIsEnabled) {
    engine::SceneObject& ambient = scene.FindByPath("AmbientSound");
    auto& source = *ambient.Get<engine::AudioSource>();
    source.clip = engine::AudioClip("AmbientWind");
    // The setting is read on enabling, so the object is switched off and on to make the source
    // decide again with its new clip.
    ambient.Activate(false);
    ambient.Activate(true);
    EXPECT_TRUE(source.isPlaying());
    game::PlayerProfile(scene.engine.settings()).SetSound(0);
    scene.Step();
    EXPECT_TRUE(source.isPlaying()) << "it does not follow later changes";
    ambient.Activate(false);
    ambient.Activate(true);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
