/*
 * Checks how a gun fires, hits, reloads and sounds when driven through the character that holds
 * it. SetUp puts a rifle with a clip of 3 and a reserve of 4 into the player's hands and places a
 * box with two hit logs in the line of fire. Shots go through the motor's Fire, whose result says
 * whether a round left the gun; frames are stepped to let the fire interval or the reload time
 * pass. The sound tests count what the recording audio back-end was asked to play.
 */
#include <gtest/gtest.h>

#include "kit/SupportKitScene.h"
#include "engine/core/MediaCatalogs.h"
#include "kit/character/CharacterMotor.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/settings/SettingsStore.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

class GunTest : public ::testing::Test, protected kit_test::KitScene {
protected:
    void SetUp() override {
        player = MakeCharacter();
        kit::Weapon& rifle = AddWeapon(player, "rifle");
        Step();
        player.motor->TakeWeapon(rifle);
        gun = rifle.gun();
        gun->damage = 12;
        gun->fireRate = 10;
        gun->clipSize = 3;
        gun->clip = 3;
        gun->reserve = 4;
        gun->reloadTime = 1.0f;
        target = &MakeBox("enemy", "Enemy", {0, 1.6f, 10});
        // Two receivers on one object show whether a hit is handed to both or stops at the first.
        first = &target->Add<kit_test::HitLog>();
        second = &target->Add<kit_test::HitLog>();
        Step();
    }

    kit_test::Character player;
    kit::Gun* gun = nullptr;
    engine::SceneObject* target = nullptr;
    kit_test::HitLog* first = nullptr;
    kit_test::HitLog* second = nullptr;
};

TEST_F(GunTest, AHitReachesEveryReceiverOfTheStruckObject) {
    ASSERT_TRUE(player.motor->Fire());
    ASSERT_EQ(first->hits.size(), 1u);
    ASSERT_EQ(second->hits.size(), 1u);
    const kit::HitRecord& hit = first->hits[0];
    EXPECT_FLOAT_EQ(hit.Damage, 12);
    EXPECT_EQ(hit.Attacker.get(), player.object);
    EXPECT_EQ(hit.Target.get(), target);
    EXPECT_EQ(hit.Type, kit::HitType::Rifle);
    // The box is centred at z = 10 and the round strikes its near face at 9.5, whose normal points
    // back at the shooter.
    EXPECT_NEAR(hit.Position.z, 9.5f, 1e-3);
    EXPECT_NEAR(hit.Normal.z, -1, 1e-3);
}

TEST_F(GunTest, FireRateClipAndReload) {
    EXPECT_TRUE(player.motor->Fire());
    EXPECT_FALSE(player.motor->Fire()) << "too soon after the last round";
    Step(5);  // 0.1 s
    EXPECT_TRUE(player.motor->Fire());
    Step(5);
    EXPECT_TRUE(player.motor->Fire());
    EXPECT_EQ(gun->clip, 0);
    EXPECT_TRUE(gun->isReloading()) << "an empty clip reloads by itself";
    Step(5);
    // The 0.1 s between rounds has passed by now, so it is the reload that refuses this shot.
    EXPECT_FALSE(player.motor->Fire());
    // With the 5 frames before, 55 frames make 1.1 s, just over the reload time of 1 s.
    Step(50);
    EXPECT_EQ(gun->clip, 3);
    // The reload moved 3 of the 4 spare rounds into the clip.
    EXPECT_EQ(gun->reserve, 1);
    // The refused shots left no hits behind.
    EXPECT_EQ(first->hits.size(), 3u);
}

TEST_F(GunTest, PuttingTheWeaponAwayAbandonsTheReload) {
    gun->clip = 1;
    gun->Reload();
    ASSERT_TRUE(gun->isReloading());
    kit::Weapon* rifle = player.motor->weapon();
    player.motor->PutWeaponAway();
    // 60 frames are 1.2 s, enough for the reload to finish if it were still running.
    Step(60);
    EXPECT_EQ(gun->clip, 1);
    player.motor->TakeWeapon(*rifle);
    EXPECT_FALSE(gun->isReloading());
    gun->Reload();
    Step(60);
    EXPECT_EQ(gun->clip, 3);
    // One round was still in the clip, so the reload takes only the missing 2 from the reserve of
    // 4.
    EXPECT_EQ(gun->reserve, 2);
}

TEST_F(GunTest, RoundsPassThroughTheShootersOwnBody) {
    // Aim ray starts inside the character's capsule without a camera.
    player.motor->eyeOffset = {0, 1, 0};
    // The target moves down to the lowered eye height, so the ray still meets it head on.
    target->transform().SetPosition({0, 1, 10});
    Step();
    ASSERT_TRUE(player.motor->Fire());
    EXPECT_EQ(first->hits.size(), 1u);
}

TEST_F(GunTest, ShotSoundsFollowTheSoundSetting) {
    gun->engine().media().Get<engine::AudioClipCatalog>().Add("RifleShot", 0.2f);
    auto& source = gun->object().Add<engine::AudioSource>();
    source.playOnBegin = false;
    gun->fireSound = engine::AudioClip("RifleShot");
    // More rounds than the clip size of 3, so the four shots below are fired without a reload
    // between them.
    gun->clip = 30;
    auto* recorder = engine.System<engine::Audio>().recorder();
    ASSERT_NE(recorder, nullptr);
    struct Case {
        int sound;  // -1: key absent
        bool heard;
    };
    // The case without a key has to come first, because the later ones write the setting and it
    // stays written. Both 0 and 2 are silent: only 1 or a missing key lets the shot be heard.
    for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        if (c.sound >= 0) engine.settings().SetInt("Sound", c.sound);
        recorder->Clear();
        // 0.2 s is longer than the 0.1 s between rounds, so a silent case cannot be mistaken for a
        // refused shot.
        Step(10);
        ASSERT_TRUE(player.motor->Fire());
        EXPECT_EQ(recorder->Count(engine::AudioEventKind::PlayOnce, "RifleShot"), c.heard ? 1u : 0u) << "Sound " << c.sound;
    }
}

TEST_F(GunTest, AnEmptyGunClicksAtItsOwnPaceAndOnlyWhenNothingIsLeftToLoad) {
    gun->engine().media().Get<engine::AudioClipCatalog>().Add("Click", 0.1f);
    gun->object().Add<engine::AudioSource>();  // without a clip of its own: it plays only what it is handed
    gun->emptySound = engine::AudioClip("Click");
    auto* recorder = engine.System<engine::Audio>().recorder();
    gun->clip = 0;
    gun->reserve = 5;
    EXPECT_FALSE(player.motor->Fire());
    EXPECT_EQ(recorder->Count(engine::AudioEventKind::PlayOnce, "Click"), 0u) << "rounds are left: it reloads";
    // 1.4 s lets the reload end before both counts are emptied.
    Step(70);
    gun->clip = 0;
    gun->reserve = 0;
    // With frames of 0.02 s, the first click comes at 0 and the next at frame 13 (0.26 s). A third
    // would need frame 26, past the end of the loop.
    for (int frame = 0; frame < 25; ++frame) {  // the trigger held for half a second
        player.motor->Fire();
        Step();
    }
    // A 10-a-second gun clicks at most every quarter of a second: twice in half a second.
    EXPECT_EQ(recorder->Count(engine::AudioEventKind::PlayOnce, "Click"), 2u);
}

}  // namespace
