#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class PlayerSettings;

// The settings screen, the same in the menu and in the level's pause panel: volumes, mouse,
// field of view, full screen, picture and keys. A view over PlayerSettings: what the
// player changes is stored and applied there at once, and the panel shows what is stored
// whenever it changes. The keys are rows of KeyBindingButton under the panel.
//
// The "Sound" and "Music" switches are the scene's: the menu binds its controller's, a
// scene without such a controller binds SoundSwitch and MusicSwitch here.
class SettingsPanel : public engine::Behaviour {
public:
    // Sliders in the settings' own units (percent, degrees), each with its value label.
    engine::Ref<engine::Slider> musicVolume;
    engine::Ref<engine::Text> musicVolumeText;
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Text> effectsVolumeText;
    engine::Ref<engine::Slider> mouseSensitivity;
    engine::Ref<engine::Text> mouseSensitivityText;
    engine::Ref<engine::Slider> fieldOfView;
    engine::Ref<engine::Text> fieldOfViewText;
    // Switches, each with its ON / OFF label.
    engine::Ref<engine::Toggle> invertLook;
    engine::Ref<engine::Text> invertLookText;
    engine::Ref<engine::Toggle> fullScreen;
    engine::Ref<engine::Text> fullScreenText;
    engine::Ref<engine::Toggle> shadows;
    engine::Ref<engine::Text> shadowsText;
    engine::Ref<engine::Text> effectsQualityText;  // LOW, MEDIUM, HIGH
    engine::Ref<engine::Text> effectsNote;         // what the quality changes in this picture
    engine::Ref<engine::Text> message;             // a refused key, a key being chosen
    // For SoundSwitch and MusicSwitch: element 0 shown while off, element 1 while on, and
    // the music that the switch stops and starts again.
    std::vector<engine::Ref<engine::SceneObject>> soundIndicator;
    std::vector<engine::Ref<engine::SceneObject>> musicIndicator;
    engine::Ref<engine::AudioSource> musicSource;

    // Bound to the four sliders' change events.
    void SliderMoved();
    void SetInvertLook(bool invert);
    void SetFullScreen(bool full);
    void SetShadows(bool on);
    void NextEffectsQuality();
    void ResetKeys();
    // Flip "Sound", resp. "Music": 0 when it was 1, 1 for anything else.
    void SoundSwitch();
    void MusicSwitch();

    void OnLateFrame() override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    PlayerSettings& settings() const;
    void Show();
    void ShowSwitches();

    std::uint64_t shownRevision_ = 0;
};

}  // namespace game
