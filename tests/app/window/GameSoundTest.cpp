#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/window/Mixer.h"
#include "app/window/SdlAudioBackend.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterMotor.h"
#include "kit/combat/HitFeed.h"
#include "kit/weapons/Gun.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// The engine's sound into a real mixer with every shipped clip, whose output the test
// takes in place of a sound device.
class MixerFeed final : public engine::AudioBackend {
public:
    explicit MixerFeed(desktop::Mixer& mixer) : mixer_(mixer) {}
    void Execute(const engine::AudioEvent& event) override { mixer_.Apply(event); }

private:
    desktop::Mixer& mixer_;
};

struct Heard {
    float left = 0, right = 0;
    float both() const { return std::max(left, right); }
};

// The game's own content in a gameplay level, heard through the mixer by a listener at
// the level's start looking down the level.
class GameSoundTest : public ::testing::Test {
protected:
    desktop::Mixer mixer;  // outlives the engine, whose sources still send it their last events
    engine::Engine engine;
    glm::vec3 ear{0};

    void SetUp() override {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        setup.headless = true;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        engine::SoundRecipes recipes;
        ASSERT_EQ(recipes.LoadFile(kContent / "audio" / engine::SoundRecipes::kFileName), "");
        desktop::SdlAudioBackend::MakeClips(engine.media().Get<engine::AudioClipCatalog>(), recipes, mixer);
        engine.System<engine::Audio>().SetBackend(std::make_unique<MixerFeed>(mixer));
    }
    void StartLevel(int chapter, int level) {
        game::PlayerProfile profile(engine.settings());
        profile.SetChapter(chapter);
        profile.SetLevelNo(level);
        engine.scenes().SetSteadyLoads(true);
        engine.scenes().Load(chapter == 0 ? "GameplayChapter01" : "GameplayChapter02");
        Run(0.2f);
        ASSERT_TRUE(game::GameManager::instance);
        // The objective holds the game's time until it is read: read it.
        for (int i = 0; i < 600 && !Shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) engine.Step(1.0f / 60);
        if (Shown("LevelCanvas/ObjectivePanel/OkButton"))
            engine.FindByPath("LevelCanvas/ObjectivePanel/OkButton")->Get<engine::Button>()->Press();
        Run(0.1f);
        ear = engine.FindByTag("Player")->transform().position() + glm::vec3(0, 1.6f, 0);
        engine.System<engine::Audio>().SetListener(ear, glm::quat(1, 0, 0, 0));
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Step(1.0f / 60);
    }
    // What comes out over the next `seconds`, as loud as it gets in each ear.
    Heard Listen(float seconds = 0.1f) {
        const std::size_t frames = static_cast<std::size_t>(seconds * desktop::SoundSynth::kRate);
        std::vector<float> out(frames * 2);
        mixer.Mix(out.data(), frames);
        double left = 0, right = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            left += static_cast<double>(out[2 * i]) * out[2 * i];
            right += static_cast<double>(out[2 * i + 1]) * out[2 * i + 1];
        }
        return {static_cast<float>(std::sqrt(left / static_cast<double>(frames))),
                static_cast<float>(std::sqrt(right / static_cast<double>(frames)))};
    }
    bool Shown(const std::string& path) const {
        const engine::SceneObject* o = engine.FindByPath(path);
        return o && o->live();
    }
    bool Playing(const std::string& clip) const {
        const std::vector<std::string> clips = mixer.PlayingClips();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
};

struct WorldSound {
    const char* spawned;  // a template of the game, placed a few metres ahead and to the left
    const char* clip;
    float after = 0.05f;  // seconds after it appears
};

// Each kind of thing that makes a sound in a level makes its own, loud enough to hear
// from a few metres, where it is: enemies and their shots, blasts, impacts, hazards.
TEST_F(GameSoundTest, EachSoundOfTheWorldIsHeardFromWhereItIs) {
    StartLevel(0, 0);
    const WorldSound sounds[] = {{"DroneBullet", "DroneShot"},
                                 {"RobotShell", "RobotCannon"},
                                 {"TurretBullet", "TurretShot"},
                                 {"SoldierBullet", "SoldierShot"},
                                 {"Drone", "DroneRotor"},
                                 {"SuicideBomber", "BomberRoll"},
                                 {"Mine", "MineBeep"},
                                 {"BomberBlast", "BomberCritical"},
                                 {"BomberBlast", "Explosion", 1.9f},
                                 {"MineBlast", "Explosion"},
                                 {"GunPartBlast", "Explosion"},
                                 {"RobotDeadbody", "Explosion"},
                                 {"BulletImpact", "BulletHit"},
                                 {"BulletHitEffect", "BulletHit"},
                                 {"BarrierBreakEffect", "BarrierBreak"},
                                 {"GasVolume", "GasHiss"},
                                 {"LaserGrid", "LaserHum"},
                                 {"TurretCore", "LaserHum"}};
    for (const WorldSound& sound : sounds) {
        SCOPED_TRACE(std::string(sound.spawned) + " sounds " + sound.clip);
        engine::SceneObject* made = engine.Spawn(sound.spawned, ear + glm::vec3(-3, -1.6f, 3), glm::quat(1, 0, 0, 0));
        ASSERT_NE(made, nullptr);
        Run(sound.after);
        EXPECT_TRUE(Playing(sound.clip));
        const Heard heard = Listen();
        EXPECT_GT(heard.both(), 0.01f) << "it is heard";
        EXPECT_GT(heard.left, heard.right) << "to the left it is louder on the left";
        engine.Destroy(*made);
        Run(0.05f);
        for (int i = 0; i < 3; ++i) Listen(1.0f);  // what it left sounding runs out
    }
}

// The player's own sounds: steps, its gun's shot, reload and empty click, the hit and kill
// confirms, and the heartbeat below a quarter of health.
TEST_F(GameSoundTest, ThePlayersOwnSoundsAreHeard) {
    StartLevel(0, 0);
    engine::SceneObject& player = *engine.FindByTag("Player");
    auto* motor = player.Get<kit::CharacterMotor>();
    ASSERT_TRUE(motor && motor->rightHandGun());
    const auto heard = [&](const char* clip) { return Playing(clip); };
    for (int i = 0; i < 40; ++i) {  // a few steps down the street
        motor->Move(motor->viewHeading() * glm::vec3(0, 0, 1));
        engine.Step(1.0f / 60);
    }
    EXPECT_TRUE(heard("Footstep"));
    ASSERT_TRUE(motor->Fire());
    EXPECT_TRUE(heard("GunShot"));
    kit::Gun& gun = *motor->rightHandGun();
    gun.clip = 0;
    motor->Reload();
    Run(0.05f);
    EXPECT_TRUE(heard("Reload"));
    Run(3);
    gun.clip = gun.reserve = 0;
    motor->Fire();
    EXPECT_TRUE(heard("EmptyClick"));
    kit::HitFeed::Of(engine).ReportHit(false, engine.time().realClock());
    Run(0.05f);
    EXPECT_TRUE(heard("HitConfirm"));
    kit::HitFeed::Of(engine).ReportHit(true, engine.time().realClock());
    Run(0.05f);
    EXPECT_TRUE(heard("KillConfirm"));
    auto* health = player.Get<kit::CharacterHealth>();
    health->SetHealth(health->maxHealth * 0.2f);
    Run(0.1f);
    EXPECT_TRUE(Playing("Heartbeat")) << "low on health";
    health->SetHealth(health->maxHealth);
    Run(0.1f);
    EXPECT_FALSE(Playing("Heartbeat")) << "and quiet again once healed";
}

// Sounds in the world follow the effects setting as the game's own effects do.
TEST_F(GameSoundTest, WithEffectsOffTheWorldIsSilent) {
    game::PlayerProfile(engine.settings()).SetSound(0);
    game::PlayerProfile(engine.settings()).SetMusic(0);
    StartLevel(0, 0);
    engine.Spawn("MineBlast", ear + glm::vec3(0, -1.6f, 4), glm::quat(1, 0, 0, 0));
    engine.Spawn("GasVolume", ear + glm::vec3(0, -1.6f, 3), glm::quat(1, 0, 0, 0));
    Run(0.05f);
    EXPECT_LT(Listen().both(), 1e-4f);
}

struct ChapterMusic {
    int chapter;
    const char* clip;
};

class ChapterMusicTest : public GameSoundTest, public ::testing::WithParamInterface<ChapterMusic> {};

TEST_P(ChapterMusicTest, EachChapterPlaysItsOwnMusicOnlyWhileMusicIsOn) {
    for (const int music : {1, 0}) {
        game::PlayerProfile(engine.settings()).SetMusic(music);
        StartLevel(GetParam().chapter, 0);
        EXPECT_EQ(Playing(GetParam().clip), music == 1) << "Music " << music;
        if (music == 1) {
            EXPECT_GT(Listen().both(), 0.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterMusicTest,
                         ::testing::Values(ChapterMusic{0, "GameplayMusic"}, ChapterMusic{1, "Chapter2Music"}));

}  // namespace
