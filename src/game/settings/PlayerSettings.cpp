/*
 * Keeps the working copy of the player's settings, filled from the profile at construction.
 * Numbers and switches go through SetInt, which clamps, stores and then updates the copy; key
 * changes go through the bindings and are stored as a whole set. Changes end in a raised revision
 * counter, so a reader such as the panel finds them by comparing numbers instead of being called
 * back. Volumes are pushed to the audio system as they are set, while the field of view is written
 * to the cameras again on each OnAfterRoutines call.
 */
#include "game/settings/PlayerSettings.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/profile/PlayerProfile.h"
#include "kit/LiveSet.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace game {

PlayerSettings& PlayerSettings::Of(engine::Engine& engine) { return engine.System<PlayerSettings>(); }

PlayerSettings::PlayerSettings(engine::Engine& engine) : engine_(engine) {
    const PlayerProfile profile(engine.settings());
    values_ = SettingsValues::Read(profile);
    // Refused bindings are only reported here. The profile keeps them, and the warning can return
    // with the next construction, until a rebind or a reset writes a full set over them.
    if (SettingsValues::BindingsRefused(profile))
        engine.log().Warning(
            "settings: the stored key bindings give a key two actions or use keys that cannot be chosen; "
            "the default keys are used");
    ApplyAudio();
}

void PlayerSettings::SetInt(const SettingsValues::Range& range, std::int32_t value, std::int32_t& field) {
    value = range.Clamped(value);
    // Stored even when the field already matches, because an out-of-range stored value reads as
    // its default: with 500 stored for the mouse the field holds 100, and setting 100 must still
    // replace the 500.
    PlayerProfile(engine_.settings()).SetSetting(range.key, value);
    if (field == value) return;
    field = value;
    Changed();
}

void PlayerSettings::SetMouseSensitivity(std::int32_t percent) {
    SetInt(SettingsValues::kMouseSensitivity, percent, values_.mouseSensitivity);
}

void PlayerSettings::SetFieldOfView(std::int32_t degrees) { SetInt(SettingsValues::kFieldOfView, degrees, values_.fieldOfView); }

void PlayerSettings::SetMusicVolume(std::int32_t percent) {
    SetInt(SettingsValues::kMusicVolume, percent, values_.musicVolume);
    ApplyAudio();
}

void PlayerSettings::SetEffectsVolume(std::int32_t percent) {
    SetInt(SettingsValues::kEffectsVolume, percent, values_.effectsVolume);
    ApplyAudio();
}

void PlayerSettings::SetEffectsQuality(std::int32_t quality) {
    SetInt(SettingsValues::kEffectsQuality, quality, values_.effectsQuality);
}

// SetInt needs an integer to compare and update, so the switch passes through a local 0 or 1.
// Turning a false field on takes stored from 0 to 1, raises the revision and then sets the field;
// repeating it raises nothing.
void PlayerSettings::SetSwitch(const SettingsValues::Range& range, bool on, bool& field) {
    std::int32_t stored = field ? 1 : 0;
    SetInt(range, on ? 1 : 0, stored);
    field = stored == 1;
}

void PlayerSettings::SetInvertLook(bool invert) { SetSwitch(SettingsValues::kInvertLook, invert, values_.invertLook); }
void PlayerSettings::SetFullScreen(bool full) { SetSwitch(SettingsValues::kFullScreen, full, values_.fullScreen); }
void PlayerSettings::SetShadows(bool shadows) { SetSwitch(SettingsValues::kShadows, shadows, values_.shadows); }

std::string PlayerSettings::Rebind(ControlAction action, std::string_view key) {
    std::string refusal = values_.keys.Rebind(action, key);
    // An empty refusal means the key was bound. A refused key never reaches the profile and only
    // changes the message.
    if (refusal.empty()) {
        StoreKeys();
        SetMessage(std::string(InfoOf(action).label) + ": " + KeyBindings::Label(key));
    } else {
        SetMessage(refusal);
    }
    return refusal;
}

void PlayerSettings::ResetKeys() {
    values_.keys = KeyBindings();
    StoreKeys();
    SetMessage("Default keys back");
}

// Every rebindable key is written, so what is stored is always one whole set.
void PlayerSettings::StoreKeys() {
    // The whole set goes through one profile object with a single Commit after the last key, and
    // counts as one change.
    PlayerProfile profile = PlayerProfile::Together(engine_.settings());
    for (const ControlActionInfo& info : ControlActions()) {
        if (info.rebindable) profile.SetKeyBinding(NameOf(info.action), values_.keys.KeyOf(info.action));
    }
    profile.Commit();
    Changed();
}

void PlayerSettings::BeginKeyCapture(ControlAction action) {
    capturing_ = action;
    SetMessage("Press a key for " + std::string(InfoOf(action).label) + " (Esc keeps " +
               KeyBindings::Label(values_.keys.KeyOf(action)) + ")");
}

void PlayerSettings::CancelKeyCapture() {
    // Without an open capture the last message must stay, so this returns before clearing it.
    if (!capturing_) return;
    capturing_.reset();
    SetMessage("");
}

void PlayerSettings::OfferKey(std::string_view key) {
    if (!capturing_) return;
    // A copy, because the calls below can empty capturing_ while the action is still needed.
    const ControlAction action = *capturing_;
    // Escape gives up, unless it is the pause key's own being chosen.
    if (key == "Escape" && action != ControlAction::Pause) {
        CancelKeyCapture();
        return;
    }
    // Rebind has already set the message, either the new key or the refusal. The capture closes
    // only on success, and the Changed() after it reports that closing, which comes later than
    // Rebind's own revision steps.
    if (Rebind(action, key).empty()) capturing_.reset();
    Changed();
}

void PlayerSettings::SetMessage(std::string message) {
    message_ = std::move(message);
    Changed();
}

void PlayerSettings::SetDevice(Device device) {
    // Reporting the same device again must not raise the revision, or the panel would redraw for
    // nothing.
    if (device == device_) return;
    device_ = device;
    Changed();
}

void PlayerSettings::SetPicture(Picture picture) {
    picture_ = picture;
    Changed();
}

std::string PlayerSettings::HintFor(ControlAction action) const {
    // The controller's button comes from the fixed action table, so rebinding a key does not alter
    // it.
    if (device_ == Device::Controller) return std::string(InfoOf(action).padButton);
    return KeyBindings::Label(values_.keys.KeyOf(action));
}

void PlayerSettings::ApplyAudio() {
    engine::Audio& audio = engine_.System<engine::Audio>();
    // The ranges keep both percentages within 0 to 100, so the channels get 0.0 to 1.0: 70 becomes
    // 0.7.
    audio.SetChannelVolume(engine::AudioChannel::Music, static_cast<float>(values_.musicVolume) / 100.0f);
    audio.SetChannelVolume(engine::AudioChannel::Effects, static_cast<float>(values_.effectsVolume) / 100.0f);
}

// Cameras come with scenes and levels; whichever follows the player sees the setting.
void PlayerSettings::OnAfterRoutines() {
    const auto fieldOfView = static_cast<float>(values_.fieldOfView);
    if (auto* cameras = engine_.FindSystem<kit::LiveSet<kit::ThirdPersonCamera>>()) {
        cameras->ForEach([fieldOfView](kit::ThirdPersonCamera& camera) { camera.fieldOfView = fieldOfView; });
    }
}

}  // namespace game
