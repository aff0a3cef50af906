/*
 * Turns the profile's stored numbers and key names into a complete set of usable settings. Each
 * number is checked against its range on its own, so one bad value does not affect the others,
 * while the key bindings are accepted or refused as a whole.
 */
#include "game/settings/SettingsValues.h"

#include "game/profile/PlayerProfile.h"

namespace game {

// The order is key, minimum, maximum, standard. A stored 400 reads as the standard 100, whereas
// setting 400 gives the nearest end, 300.
const SettingsValues::Range SettingsValues::kMouseSensitivity{keys::MouseSensitivity, 10, 300, 100};
const SettingsValues::Range SettingsValues::kInvertLook{keys::InvertLook, 0, 1, 0};
const SettingsValues::Range SettingsValues::kFieldOfView{keys::FieldOfView, 50, 90, 60};
const SettingsValues::Range SettingsValues::kMusicVolume{keys::MusicVolume, 0, 100, 100};
const SettingsValues::Range SettingsValues::kEffectsVolume{keys::EffectsVolume, 0, 100, 100};
const SettingsValues::Range SettingsValues::kFullScreen{keys::FullScreen, 0, 1, 0};
const SettingsValues::Range SettingsValues::kShadows{keys::Shadows, 0, 1, 1};
const SettingsValues::Range SettingsValues::kEffectsQuality{keys::EffectsQuality, 0, 2, 2};

namespace {

std::int32_t ReadChecked(const PlayerProfile& profile, const SettingsValues::Range& range) {
    return range.Checked(profile.Setting(range.key, range.standard));
}

// An action with no stored key is offered its default key. The result is empty when the set as a
// whole is refused.
std::optional<KeyBindings> StoredBindings(const PlayerProfile& profile) {
    const KeyBindings defaults;
    return KeyBindings::Made([&](ControlAction action) { return profile.KeyBinding(NameOf(action), defaults.KeyOf(action)); });
}

}  // namespace

SettingsValues SettingsValues::Read(const PlayerProfile& profile) {
    SettingsValues v;
    v.mouseSensitivity = ReadChecked(profile, kMouseSensitivity);
    v.invertLook = ReadChecked(profile, kInvertLook) == 1;
    v.fieldOfView = ReadChecked(profile, kFieldOfView);
    v.musicVolume = ReadChecked(profile, kMusicVolume);
    v.effectsVolume = ReadChecked(profile, kEffectsVolume);
    v.fullScreen = ReadChecked(profile, kFullScreen) == 1;
    // A stored 7 is out of range and becomes the standard, so shadows read as on but invertLook as
    // off.
    v.shadows = ReadChecked(profile, kShadows) == 1;
    v.effectsQuality = ReadChecked(profile, kEffectsQuality);
    // On refusal, keys stays as the default bindings it was constructed with.
    if (std::optional<KeyBindings> stored = StoredBindings(profile)) v.keys = *stored;
    return v;
}

bool SettingsValues::BindingsRefused(const PlayerProfile& profile) { return !StoredBindings(profile); }

}  // namespace game
