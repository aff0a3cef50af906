#pragma once

#include <cstdint>
#include <string_view>

#include "game/settings/KeyBindings.h"

namespace game {

class PlayerProfile;

// What the settings panel sets, as read from the profile: a value out of its range (an
// old or edited profile) reads as its default, and bindings that are not keys a player
// may choose, or that would give one key two actions, read as the default bindings.
struct SettingsValues {
    struct Range {
        std::string_view key;
        std::int32_t min, max, standard;
        std::int32_t Checked(std::int32_t value) const { return value < min || value > max ? standard : value; }
        std::int32_t Clamped(std::int32_t value) const { return value < min ? min : value > max ? max : value; }
    };
    static const Range kMouseSensitivity;  // percent of the standard look speed
    static const Range kInvertLook;
    static const Range kFieldOfView;  // degrees, vertical
    static const Range kMusicVolume;  // percent
    static const Range kEffectsVolume;
    static const Range kFullScreen;
    static const Range kShadows;
    static const Range kEffectsQuality;  // 0 low, 1 medium, 2 high

    std::int32_t mouseSensitivity = 100;
    bool invertLook = false;
    std::int32_t fieldOfView = 60;
    std::int32_t musicVolume = 100;
    std::int32_t effectsVolume = 100;
    bool fullScreen = false;
    bool shadows = true;
    std::int32_t effectsQuality = 2;
    KeyBindings keys;

    static SettingsValues Read(const PlayerProfile& profile);
    // True when the stored bindings were refused and the defaults read instead.
    static bool BindingsRefused(const PlayerProfile& profile);
};

}  // namespace game
