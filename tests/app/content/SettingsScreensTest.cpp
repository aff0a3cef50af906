/*
 * Opens the settings screen by taps, once from a level's pause panel and once from the main menu,
 * and works its sliders, switches and key row. After a change the tests read back the value stored
 * in the profile and, where there is one, the text on the row or the live object it steers, such
 * as an audio channel or the camera. The fixture sets up a new engine for each test, so no setting
 * carries over from one to the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/PlayerSettings.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "support/ScreenTaps.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// The shipped settings screen, placed in the menu and behind the level's pause panel,
// played headless through taps on its controls.
class SettingsScreensTest : public ::testing::Test {
protected:
    SettingsScreensTest() {
        app::GameSetupOptions options;
        options.contentDir = kContent;
        options.headless = true;
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failed setup is recorded here and the test body still runs.
        EXPECT_EQ(app::SetUpGame(engine, options), "");
        profile.SetPrivacyChecked(1);
        profile.SetsysString(game::claim_time::Encode(engine.clock().UtcNow()));  // no daily reward over the menu
    }
    void Tap(const std::string& path) {
        // Asks only that the tap acted, since buttons, switches and key rows all come through
        // here. A failed ASSERT leaves this helper alone; the calling test carries on.
        const engine::TapResult result = test_support::TapWhenFree(engine, path);
        ASSERT_TRUE(result.acted()) << path << ": " << result.Describe();
    }
    // A tap `share` of the way along a slider.
    void TapAlong(const std::string& path, float share) {
        const engine::SceneObject* slider = engine.FindByPath(path);
        ASSERT_NE(slider, nullptr) << path;
        const engine::Rect r = engine::UiRect::WorldRectOf(*slider);
        // A share of 0 is the slider's left edge and 1 its right: with x 100 and width 200, a
        // share of 0.5 taps at x 200, halfway up the control.
        ASSERT_TRUE(engine.System<engine::UiInput>().TapAt({r.x + r.width * share, r.center().y}).acted()) << path;
        engine.Step(1.0f / 60);
    }
    std::string TextAt(const std::string& path) {
        const engine::SceneObject* object = engine.FindByPath(path);
        // A missing object gives a text that names its path, so the comparison fails with a
        // readable message instead of following a null pointer.
        return object ? object->Get<engine::Text>()->text : "(none at " + path + ")";
    }
    bool Shown(const std::string& path) { return engine.FindByPath(path) != nullptr; }
    // The fallback of -1 tells a key that was never stored from a stored 0, which the volume and
    // quality checks expect.
    std::int32_t Stored(std::string_view key) { return profile.Setting(key, -1); }

    // Must stay declared before the profile, which is built from this engine's settings; members
    // are constructed in declaration order and destroyed in reverse.
    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};
};

TEST_F(SettingsScreensTest, ThePauseMenuOpensTheSettingsAndEachChangeIsStoredAndActsAtOnce) {
    profile.SetChapter(0);
    engine.scenes().Load("GameplayChapter01");
    // Waits at most 600 frames, ten seconds of game time. Running out is not checked here; the tap
    // on the missing button then fails.
    for (int i = 0; i < 600 && !Shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) engine.Step(1.0f / 60);
    Tap("LevelCanvas/ObjectivePanel/OkButton");
    test_support::Frames(engine, 1.0);
    Tap("LevelCanvas/HUD/PauseButton");
    Tap("LevelCanvas/PausePanel/SettingsButton");
    const std::string box = "LevelCanvas/SettingsOverlay/Box/";
    ASSERT_TRUE(Shown(box + "MusicVolumeRow/Slider"));

    engine::Audio& audio = engine.System<engine::Audio>();
    TapAlong(box + "MusicVolumeRow/Slider", 0.5f);
    // Volume is stored as a whole percentage while the audio channel takes a fraction: 50 in the
    // profile is 0.5 on the channel.
    EXPECT_EQ(Stored(game::keys::MusicVolume), 50);
    EXPECT_FLOAT_EQ(audio.channelVolume(engine::AudioChannel::Music), 0.5f);
    EXPECT_EQ(TextAt(box + "MusicVolumeRow/Value"), "50 %");
    TapAlong(box + "EffectsVolumeRow/Slider", 0.0f);
    EXPECT_EQ(Stored(game::keys::EffectsVolume), 0);
    EXPECT_FLOAT_EQ(audio.channelVolume(engine::AudioChannel::Effects), 0.0f);
    TapAlong(box + "FieldOfViewRow/Slider", 1.0f);
    EXPECT_EQ(Stored(game::keys::FieldOfView), 90);
    EXPECT_FLOAT_EQ(game::GameManager::instance->PlayerCamera->fieldOfView, 90.0f) << "the level's own camera, no restart";
    TapAlong(box + "MouseSensitivityRow/Slider", 0.0f);
    // The left end stores 10, not 0, so dragging the slider fully down still leaves some
    // sensitivity.
    EXPECT_EQ(Stored(game::keys::MouseSensitivity), 10);
    Tap(box + "InvertLookRow/Switch");
    EXPECT_EQ(Stored(game::keys::InvertLook), 1);
    EXPECT_EQ(TextAt(box + "InvertLookRow/Switch/Value"), "ON");
    Tap(box + "EffectsQualityRow/Quality");
    EXPECT_EQ(Stored(game::keys::EffectsQuality), 0);
    EXPECT_EQ(TextAt(box + "EffectsQualityRow/Quality/Value"), "LOW");
    EXPECT_EQ(TextAt(box + "ShadowsRow/Switch/Value"), "NOT DRAWN YET") << "headless: no picture";

    // The "Sound" and "Music" switches keep their meaning: music plays only at exactly 1.
    engine::AudioSource* music = game::GameManager::instance->object().Get<engine::AudioSource>();
    // Checked first, because silence after the switch would prove nothing if the music had not
    // been playing.
    ASSERT_TRUE(music->isPlaying());
    Tap(box + "MusicRow/Switch");
    EXPECT_EQ(profile.Music(), 0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(Shown(box + "MusicRow/Switch/Off"));
    Tap(box + "MusicRow/Switch");
    EXPECT_EQ(profile.Music(), 1);
    EXPECT_TRUE(music->isPlaying());
    Tap(box + "SoundRow/Switch");
    EXPECT_EQ(profile.Sound(), 0);

    // A key: its row waits for the next key; one in use is refused with the reason.
    Tap(box + "ReloadRow/Key");
    EXPECT_EQ(TextAt(box + "ReloadRow/Key/Value"), "PRESS A KEY");
    game::PlayerSettings& settings = game::PlayerSettings::Of(engine);
    // Hands the key straight to the settings in place of a real key press. The refusal leaves the
    // row waiting, which is why K is accepted below without tapping the row again.
    settings.OfferKey("T");
    // The row and message texts are read only after a frame has run on the offered key.
    engine.Step(1.0f / 60);
    EXPECT_EQ(TextAt(box + "Message"), "T is already AMMO REFILL");
    settings.OfferKey("K");
    engine.Step(1.0f / 60);
    EXPECT_EQ(TextAt(box + "ReloadRow/Key/Value"), "K");
    // The row's text alone could change without being saved, so the binding is read from the
    // profile too; the empty fallback cannot be mistaken for K.
    EXPECT_EQ(profile.KeyBinding("Reload", ""), "K");

    Tap("LevelCanvas/SettingsOverlay/BackButton");
    EXPECT_FALSE(Shown("LevelCanvas/SettingsOverlay"));
    EXPECT_TRUE(Shown("LevelCanvas/PausePanel")) << "back where it was opened";
}

// The menu places the same screen; its "Sound" and "Music" switches are the menu
// controller's, as before.
TEST_F(SettingsScreensTest, TheMenusSettingsAreTheSameScreenWithTheControllersSwitches) {
    engine.scenes().Load("MainMenu");
    test_support::Frames(engine, 0.5);
    Tap("MenuCanvas/MainMenuPanel/SettingsButton");
    const std::string box = "MenuCanvas/SettingsPanel/Box/";
    TapAlong(box + "FieldOfViewRow/Slider", 0.5f);
    // The middle gives 70 and the right end gives 90 in the pause menu test, so on an even scale
    // the left end would be 50.
    EXPECT_EQ(Stored(game::keys::FieldOfView), 70);
    Tap(box + "SoundRow/Switch");
    EXPECT_EQ(profile.Sound(), 0);
    // Both marks are checked, since showing "Off" without hiding "On" would leave the switch
    // reading both ways.
    EXPECT_TRUE(Shown(box + "SoundRow/Switch/Off"));
    EXPECT_FALSE(Shown(box + "SoundRow/Switch/On"));
    Tap(box + "MusicRow/Switch");
    EXPECT_EQ(profile.Music(), 0);
    // The tap is the whole check: Tap fails the test if the button is gone or does not act.
    Tap("MenuCanvas/SettingsPanel/PrivacyButton");  // still there
}

}  // namespace
