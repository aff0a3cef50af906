#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "game/settings/SettingsValues.h"

namespace engine {
class Engine;
}

namespace game {

// The player's settings for one engine: read from the profile once, changed only through
// the setters here, each of which stores the new value in the profile at once and applies
// it at once: the game's own parts here (player camera's field of view, music and effects
// volume), the window's (mouse, full screen, picture) when it sees `revision` move on.
// Also what the settings panel and the HUD hints share: the key being chosen for an
// action, the panel's last message and whether keys or a controller were used last.
class PlayerSettings : public engine::EngineSystem {
public:
    enum class Device { Keyboard, Controller };

    explicit PlayerSettings(engine::Engine& engine);
    static PlayerSettings& Of(engine::Engine& engine);

    const SettingsValues& values() const { return values_; }
    // Moves on with every change of a value, the device, the capture or the message.
    std::uint64_t revision() const { return revision_; }

    // Values beyond a range are taken as its nearest end.
    void SetMouseSensitivity(std::int32_t percent);
    void SetInvertLook(bool invert);
    void SetFieldOfView(std::int32_t degrees);
    void SetMusicVolume(std::int32_t percent);
    void SetEffectsVolume(std::int32_t percent);
    void SetFullScreen(bool full);
    void SetShadows(bool shadows);
    void SetEffectsQuality(std::int32_t quality);
    // The refusal, shown as the message too, or empty once bound and stored.
    std::string Rebind(ControlAction action, std::string_view key);
    void ResetKeys();

    // Choosing a key: the next key the window offers goes to `action`. Escape gives up; a
    // refused key leaves the choice open for another.
    void BeginKeyCapture(ControlAction action);
    void CancelKeyCapture();
    std::optional<ControlAction> capturing() const { return capturing_; }
    void OfferKey(std::string_view key);
    const std::string& message() const { return message_; }
    void SetMessage(std::string message);

    void SetDevice(Device device);
    Device device() const { return device_; }
    // What a hint on a control that carries `action` shows now: its key, or the
    // controller's button.
    std::string HintFor(ControlAction action) const;

    // What the picture can show of the settings, told by the window; headless runs draw
    // nothing at all.
    struct Picture {
        bool drawn = false;
        bool shadows = false;
        bool particles = false;
    };
    void SetPicture(Picture picture);
    const Picture& picture() const { return picture_; }

    // First-time hints may be shown in this run (the bot turns them off unless asked).
    bool firstTimeHints = true;

    void OnAfterRoutines() override;

private:
    void SetInt(const SettingsValues::Range& range, std::int32_t value, std::int32_t& field);
    void SetSwitch(const SettingsValues::Range& range, bool on, bool& field);
    void Changed() { ++revision_; }
    void ApplyAudio();
    void StoreKeys();

    engine::Engine& engine_;
    SettingsValues values_;
    std::uint64_t revision_ = 1;
    std::optional<ControlAction> capturing_;
    std::string message_;
    Device device_ = Device::Keyboard;
    Picture picture_;
};

}  // namespace game
