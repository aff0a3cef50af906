/*
 * Tests the player's settings in three layers: key bindings on their own, values read from a
 * profile over an in-memory store, and the settings object of a running engine. The profile tests
 * write raw entries and read them through SettingsValues, which puts defaults in place of what the
 * game cannot use. The engine tests go the other way: they change values through PlayerSettings
 * and look at what arrived in the engine's store.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/SettingsValues.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace {

using game::ControlAction;
using game::KeyBindings;
using game::PlayerProfile;
using game::PlayerSettings;
using game::SettingsValues;

TEST(KeyBindingsTest, NoKeyDoesTwoThingsAndARefusalSaysWhy) {
    KeyBindings keys;
    // Made judges a whole set, asked for key by key through the function it is given; feeding the
    // defaults back shows that they pass the same rule as a player's choice.
    EXPECT_TRUE(KeyBindings::Made([&](ControlAction a) { return keys.KeyOf(a); })) << "the defaults stand";
    struct Case {
        ControlAction action;
        const char* key;
        // The exact text Rebind returns; empty means the key was taken.
        const char* refusal;
    };
    const Case cases[] = {
        {ControlAction::Reload, "T", "T is already AMMO REFILL"},
        {ControlAction::Reload, "1", "1 cannot be chosen: letters, space, tab, arrows and shift, ctrl or alt can"},
        {ControlAction::Reload, "Return", "ENTER cannot be chosen: letters, space, tab, arrows and shift, ctrl or alt can"},
        {ControlAction::Reload, "F5", "F5 cannot be chosen: letters, space, tab, arrows and shift, ctrl or alt can"},
        {ControlAction::Fire, "K", "FIRE keeps MOUSE L"},
        {ControlAction::Reload, "R", ""},
        {ControlAction::Reload, "Left Shift", ""},
    };
    // The cases share one KeyBindings and run in order: the checks after the loop rely on Left
    // Shift being the last key Reload accepts.
    for (const Case& c : cases) {
        const KeyBindings before = keys;
        EXPECT_EQ(keys.Rebind(c.action, c.key), c.refusal) << c.key;
        if (*c.refusal) {
            EXPECT_EQ(keys, before) << "a refused key changes nothing: " << c.key;
        }
    }
    EXPECT_EQ(keys.KeyOf(ControlAction::Reload), "Left Shift");
    EXPECT_EQ(keys.ActionOn("Left Shift"), ControlAction::Reload);
    EXPECT_EQ(keys.ActionOn("R"), std::nullopt) << "the old key is free again";
    EXPECT_EQ(KeyBindings::Label("Left Shift"), "L-SHIFT");
}

class SettingsProfileTest : public ::testing::Test {
protected:
    engine::MemorySettingsStore store;
    PlayerProfile profile{store};
};

// An old or edited profile reads as what the game can use; nothing stored is changed by reading.
TEST_F(SettingsProfileTest, ValuesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        std::string_view key;
        std::int32_t stored;
        std::int32_t read;
    };
    // Maps a key to the field it fills, with switches as 1 or 0, so that one table covers numbers
    // and switches. A key without its own line falls through to fullScreen, so a new key in the
    // table needs a line here.
    const auto read = [&](std::string_view key) {
        const SettingsValues v = SettingsValues::Read(profile);
        if (key == game::keys::MouseSensitivity) return v.mouseSensitivity;
        if (key == game::keys::FieldOfView) return v.fieldOfView;
        if (key == game::keys::MusicVolume) return v.musicVolume;
        if (key == game::keys::EffectsVolume) return v.effectsVolume;
        if (key == game::keys::EffectsQuality) return v.effectsQuality;
        if (key == game::keys::InvertLook) return v.invertLook ? 1 : 0;
        if (key == game::keys::Shadows) return v.shadows ? 1 : 0;
        return v.fullScreen ? 1 : 0;
    };
    // A value out of range becomes the default, not the nearest end: a field of view of 120 reads
    // as 60, and a sensitivity of 301 as 100. PlayerSettings differs, as its setter cuts 400 to
    // 300.
    const Case cases[] = {
        {game::keys::MouseSensitivity, 250, 250},
        {game::keys::MouseSensitivity, 9, 100},
        {game::keys::MouseSensitivity, 301, 100},
        {game::keys::FieldOfView, 90, 90},
        {game::keys::FieldOfView, 120, 60},
        {game::keys::MusicVolume, 0, 0},
        {game::keys::MusicVolume, -5, 100},
        {game::keys::EffectsVolume, 101, 100},
        {game::keys::EffectsQuality, 3, 2},
        {game::keys::InvertLook, 1, 1},
        {game::keys::InvertLook, 2, 0},
        {game::keys::Shadows, 0, 0},
        {game::keys::Shadows, -1, 1},
        {game::keys::FullScreen, 1, 1},
    };
    for (const Case& c : cases) {
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(read(c.key), c.read) << c.key << " stored as " << c.stored;
        // The bad value must still be in the store after the read.
        EXPECT_EQ(store.GetInt(c.key), c.stored);
    }
    store.SetString(game::keys::FieldOfView, "wide");
    EXPECT_EQ(SettingsValues::Read(profile).fieldOfView, 60) << "a text where a number belongs";
}

TEST_F(SettingsProfileTest, StoredBindingsReadBackOnlyAsAWholeSetThatStands) {
    // AmmoRefill has T by default, so after this line alone two actions share T. The profile takes
    // the entry all the same; the set is judged when it is read, and by then the second line has
    // completed the swap.
    profile.SetKeyBinding("Grenade", "T");
    profile.SetKeyBinding("AmmoRefill", "G");
    SettingsValues v = SettingsValues::Read(profile);
    EXPECT_EQ(v.keys.KeyOf(ControlAction::Grenade), "T") << "swapped keys";
    EXPECT_EQ(v.keys.KeyOf(ControlAction::AmmoRefill), "G");
    EXPECT_FALSE(SettingsValues::BindingsRefused(profile));

    profile.SetKeyBinding("Reload", "G");  // now two actions on G
    v = SettingsValues::Read(profile);
    EXPECT_TRUE(SettingsValues::BindingsRefused(profile));
    // Grenade on T clashes with nothing, yet it is dropped along with the clash on G: one bad
    // entry costs the whole stored set.
    EXPECT_EQ(v.keys, KeyBindings()) << "defaults, all of them";

    // Clears the clash first, so that F9 is the only reason left to refuse the set.
    profile.SetKeyBinding("Reload", "R");
    profile.SetKeyBinding("Cover", "F9");
    EXPECT_EQ(SettingsValues::Read(profile).keys, KeyBindings()) << "a key a player cannot choose";
}

class PlayerSettingsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    PlayerSettings& settings = PlayerSettings::Of(engine);
    // A new profile on the engine's store for each call, so the tests see what was stored and not
    // what PlayerSettings holds in memory.
    PlayerProfile profile() { return PlayerProfile(engine.settings()); }
};

TEST_F(PlayerSettingsTest, EveryChangeIsStoredAtOnceAndReadBackByTheNextRun) {
    settings.SetMouseSensitivity(400);  // beyond the end: the end
    settings.SetInvertLook(true);
    settings.SetFieldOfView(75);
    settings.SetMusicVolume(30);
    settings.SetEffectsVolume(55);
    settings.SetFullScreen(true);
    settings.SetShadows(false);
    settings.SetEffectsQuality(0);
    EXPECT_EQ(settings.Rebind(ControlAction::Cover, "Space"), "");
    // The second arguments, 0 and the empty text, differ from the expected results, so a pass
    // means the value came from the store.
    EXPECT_EQ(profile().Setting(game::keys::MouseSensitivity, 0), 300);
    EXPECT_EQ(profile().Setting(game::keys::FieldOfView, 0), 75);
    EXPECT_EQ(profile().KeyBinding("Cover", ""), "Space");

    // Stands in for the next run: the values are built again from the store alone.
    const SettingsValues again = SettingsValues::Read(profile());
    EXPECT_EQ(again.mouseSensitivity, 300);
    EXPECT_TRUE(again.invertLook);
    EXPECT_EQ(again.fieldOfView, 75);
    EXPECT_EQ(again.musicVolume, 30);
    EXPECT_EQ(again.effectsVolume, 55);
    EXPECT_TRUE(again.fullScreen);
    EXPECT_FALSE(again.shadows);
    EXPECT_EQ(again.effectsQuality, 0);
    EXPECT_EQ(again.keys.KeyOf(ControlAction::Cover), "Space");
}

TEST_F(PlayerSettingsTest, ChoosingAKey) {
    const std::uint64_t before = settings.revision();
    settings.BeginKeyCapture(ControlAction::Reload);
    // The revision rises as soon as a capture begins, before a key is offered.
    EXPECT_GT(settings.revision(), before);
    settings.OfferKey("G");
    EXPECT_EQ(settings.message(), "G is already GRENADE");
    EXPECT_EQ(settings.capturing(), ControlAction::Reload) << "refused: choose another";
    settings.OfferKey("K");
    EXPECT_EQ(settings.capturing(), std::nullopt);
    EXPECT_EQ(settings.values().keys.KeyOf(ControlAction::Reload), "K");
    EXPECT_EQ(profile().KeyBinding("Reload", ""), "K");

    settings.BeginKeyCapture(ControlAction::Reload);
    // Escape ends the capture without a refusal and leaves the K chosen above in place.
    settings.OfferKey("Escape");
    EXPECT_EQ(settings.capturing(), std::nullopt) << "Esc gives up";
    EXPECT_EQ(settings.values().keys.KeyOf(ControlAction::Reload), "K");

    settings.ResetKeys();
    EXPECT_EQ(settings.values().keys, KeyBindings());
    // Resetting also writes the defaults to the store; otherwise the K stored earlier would come
    // back at the next read.
    EXPECT_EQ(profile().KeyBinding("Reload", ""), "R");
}

TEST_F(PlayerSettingsTest, TheFieldOfViewReachesThePlayerCameraWithoutARestart) {
    kit::ThirdPersonCamera* camera = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        camera = &engine.CreateObject("PlayerCamera").Add<kit::ThirdPersonCamera>();
    }
    // The camera is looked at after a step, first with the default of 60 and then with the new
    // value, on the same camera object throughout.
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    settings.SetFieldOfView(85);
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 85);
}

}  // namespace
