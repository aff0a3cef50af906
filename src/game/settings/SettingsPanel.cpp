/*
 * Mirrors the stored settings in sliders, switches and labels, and turns the player's input into
 * setter calls. A control's input goes to PlayerSettings, which stores it and raises its revision;
 * the next late frame sees the new number and redraws from the stored values, so the panel holds
 * no values of its own. The sound and music on/off switches stay outside that loop: they are read
 * and written directly in the profile and redraw their own indicators. Controls that are not set
 * are skipped.
 */
#include "game/settings/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/PlayerSettings.h"

namespace game {

namespace {

constexpr const char* kQualityNames[] = {"LOW", "MEDIUM", "HIGH"};

// Rounds to the nearest whole unit, so 59.6 gives 60. A missing slider returns the fallback, which
// callers set to the current value so that it counts as unchanged.
std::int32_t Whole(const engine::Ref<engine::Slider>& slider, std::int32_t fallback) {
    return slider ? static_cast<std::int32_t>(std::lround(slider->value())) : fallback;
}

void ShowValue(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text, std::int32_t value,
               const char* unit) {
    // Set without notifying, because SliderMoved reads all four sliders at once. A notification
    // while the others still stand at old positions would store those positions as new settings.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
    if (text) text->text = std::to_string(value) + unit;
}

void ShowSwitch(const engine::Ref<engine::Toggle>& toggle, const engine::Ref<engine::Text>& text, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
    if (text) text->text = on ? "ON" : "OFF";
}

// Element 0 is the "off" picture and element 1 the "on" one, so exactly one of the pair is
// activated. A list with fewer than two elements is left alone.
void ShowIndicator(const std::vector<engine::Ref<engine::SceneObject>>& indicator, bool on) {
    if (indicator.size() < 2) return;
    if (indicator[0]) indicator[0]->Activate(!on);
    if (indicator[1]) indicator[1]->Activate(on);
}

}  // namespace

PlayerSettings& SettingsPanel::settings() const { return PlayerSettings::Of(engine()); }

void SettingsPanel::OnActivate() {
    // Revisions start at 1 and count up, so 0 forces a full redraw. It is needed because the sound
    // and music switches can change in the profile without moving the revision.
    shownRevision_ = 0;
    Show();
}

// A key half chosen is given up when the panel goes.
void SettingsPanel::OnDeactivate() { settings().CancelKeyCapture(); }

void SettingsPanel::OnLateFrame() { Show(); }

void SettingsPanel::Show() {
    const PlayerSettings& s = settings();
    // Runs every late frame, so an unchanged revision must cost no more than this comparison.
    if (shownRevision_ == s.revision()) return;
    shownRevision_ = s.revision();
    const SettingsValues& v = s.values();
    ShowValue(musicVolume, musicVolumeText, v.musicVolume, " %");
    ShowValue(effectsVolume, effectsVolumeText, v.effectsVolume, " %");
    ShowValue(mouseSensitivity, mouseSensitivityText, v.mouseSensitivity, " %");
    ShowValue(fieldOfView, fieldOfViewText, v.fieldOfView, "\u00B0");
    ShowSwitch(invertLook, invertLookText, v.invertLook);
    ShowSwitch(fullScreen, fullScreenText, v.fullScreen);
    // A switch for something this picture does not draw would do nothing: it says so.
    const PlayerSettings::Picture& picture = s.picture();
    // Shown as off when the picture draws no shadows, while the stored choice stays as it was and
    // shows again once they are drawn.
    ShowSwitch(shadows, shadowsText, v.shadows && picture.shadows);
    if (shadows) shadows->interactable = picture.shadows;
    // Must follow ShowSwitch, which has just written "OFF" into the same label.
    if (shadowsText && !picture.shadows) shadowsText->text = "NOT DRAWN YET";
    // The index needs no check here: reading and setting both keep the quality within 0 to 2, the
    // three names of the table. A wider range needs more names.
    if (effectsQualityText) effectsQualityText->text = kQualityNames[v.effectsQuality];
    if (effectsNote) {
        effectsNote->text = !picture.drawn      ? "No picture in this run"
                            : picture.particles ? "Effects, particles and the ground grid"
                                                : "Today: the ground grid's detail (low: none)";
    }
    if (message) message->text = s.message();
    ShowSwitches();
}

void SettingsPanel::ShowSwitches() {
    const PlayerProfile profile(engine().settings());
    ShowIndicator(soundIndicator, profile.SoundOn());
    ShowIndicator(musicIndicator, profile.MusicOn());
}

// One handler serves all four sliders, so each is compared with its stored value and only a real
// difference is set. With 70 stored, a slider at 70.4 rounds to 70 and writes nothing; at 70.6 it
// stores 71.
void SettingsPanel::SliderMoved() {
    PlayerSettings& s = settings();
    const SettingsValues& v = s.values();
    if (const std::int32_t music = Whole(musicVolume, v.musicVolume); music != v.musicVolume) s.SetMusicVolume(music);
    if (const std::int32_t effects = Whole(effectsVolume, v.effectsVolume); effects != v.effectsVolume)
        s.SetEffectsVolume(effects);
    if (const std::int32_t mouse = Whole(mouseSensitivity, v.mouseSensitivity); mouse != v.mouseSensitivity)
        s.SetMouseSensitivity(mouse);
    if (const std::int32_t view = Whole(fieldOfView, v.fieldOfView); view != v.fieldOfView) s.SetFieldOfView(view);
}

void SettingsPanel::SetInvertLook(bool invert) { settings().SetInvertLook(invert); }
void SettingsPanel::SetFullScreen(bool full) { settings().SetFullScreen(full); }
void SettingsPanel::SetShadows(bool on) { settings().SetShadows(on); }

void SettingsPanel::NextEffectsQuality() {
    PlayerSettings& s = settings();
    // Steps 0, 1, 2 and back to 0: from high, (2 + 1) % 3 gives low.
    s.SetEffectsQuality((s.values().effectsQuality + 1) % 3);
}

void SettingsPanel::ResetKeys() { settings().ResetKeys(); }

void SettingsPanel::SoundSwitch() {
    PlayerProfile profile(engine().settings());
    profile.SetSound(profile.Sound() == 1 ? 0 : 1);
    // Redrawn by hand, since this write to the profile raises no revision for Show to notice.
    ShowSwitches();
    // The level's sounds in the world (hums, hisses, rotors) go quiet or come back at once.
    engine().System<engine::Audio>().ApplyEffectsSwitch();
}

void SettingsPanel::MusicSwitch() {
    PlayerProfile profile(engine().settings());
    profile.SetMusic(profile.Music() == 1 ? 0 : 1);
    ShowSwitches();
    engine::AudioSource* music = musicSource.get();
    // The choice is stored and shown even where the scene has no music source to act on.
    if (!music) return;
    // Asked after the flip, so this is the new state.
    if (profile.MusicOn()) {
        music->Play();
    } else {
        music->Stop();
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SettingsPanel, "SettingsPanel") {
    SC_FIELD(musicVolume);
    SC_FIELD(musicVolumeText);
    SC_FIELD(effectsVolume);
    SC_FIELD(effectsVolumeText);
    SC_FIELD(mouseSensitivity);
    SC_FIELD(mouseSensitivityText);
    SC_FIELD(fieldOfView);
    SC_FIELD(fieldOfViewText);
    SC_FIELD(invertLook);
    SC_FIELD(invertLookText);
    SC_FIELD(fullScreen);
    SC_FIELD(fullScreenText);
    SC_FIELD(shadows);
    SC_FIELD(shadowsText);
    SC_FIELD(effectsQualityText);
    SC_FIELD(effectsNote);
    SC_FIELD(message);
    SC_FIELD(soundIndicator);
    SC_FIELD(musicIndicator);
    SC_FIELD(musicSource);
    SC_METHOD(SliderMoved);
    SC_METHOD(SetInvertLook);
    SC_METHOD(SetFullScreen);
    SC_METHOD(SetShadows);
    SC_METHOD(NextEffectsQuality);
    SC_METHOD(ResetKeys);
    SC_METHOD(SoundSwitch);
    SC_METHOD(MusicSwitch);
}
