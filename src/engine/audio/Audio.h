#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;
class Engine;
class RecordingAudioBackend;

// The engine's sound: the back-end that plays it and the global listener volume. A
// recording back-end is installed until the window installs a mixer. The engine never
// reads the game's settings here: whether a behaviour plays a sound at all is its own
// decision.
class Audio : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Platform; }
    explicit Audio(Engine& engine);
    ~Audio() override;

    AudioBackend& backend() { return *backend_; }
    // Null puts a fresh recording back-end back.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recording back-end, or null while another one is installed.
    RecordingAudioBackend* recorder();

    // The global volume over every source, 0..1: the game's own setting.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    // The volume of one channel, 0..1 (default 1), under the listener volume: the player's
    // music and effects volumes.
    float channelVolume(AudioChannel channel) const { return channels_[static_cast<std::size_t>(channel)]; }
    void SetChannelVolume(AudioChannel channel, float volume);
    // Silences everything without touching the game's volume, while something plays over
    // the game (a full-screen ad); unmuted, the game's volume is heard again.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // What the back-end plays at: the listener volume, or 0 while muted.
    float heardVolume() const { return muted_ ? 0.0f : listenerVolume_; }

    AudioClipCatalog& clips();

    // Where the sounds of the world are heard from: the view the player sees through, its
    // right-hand side for stereo. Sent to the back-end when it moves or turns.
    void SetListener(glm::vec3 position, glm::quat rotation);
    glm::vec3 listenerPosition() const { return listenerPosition_; }

    // Whether sounds in the world (positional sources) are wanted: the game's own effects
    // setting, which the engine does not read itself. Empty: always. Looked at when a
    // scene has loaded and by ApplyEffectsSwitch (after the setting changes); a source in
    // the world that is switched off plays on silently.
    std::function<bool()> effectsSwitch;
    void ApplyEffectsSwitch();
    bool effectsOn() const { return effectsOn_; }

    // Tells the back-end where moving positional sources have got to.
    void OnAfterLateFrame() override;
    void OnSceneLoaded() override { ApplyEffectsSwitch(); }

    // For sources: a new id, the audio clock (real seconds) and the way to the back-end.
    std::uint64_t NewSourceId() { return nextSource_++; }
    double now() const;
    void Send(AudioEvent event);

private:
    friend class AudioSource;
    void SendHeardVolume(float before);
    void AddPositional(AudioSource& source);
    void RemovePositional(AudioSource& source);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1;
    std::array<float, kAudioChannelCount> channels_{1, 1};
    bool muted_ = false;
    std::uint64_t nextSource_ = 1;
    std::vector<AudioSource*> positional_;  // the live ones
    glm::vec3 listenerPosition_{0};
    glm::vec3 listenerRight_{1, 0, 0};
    bool listenerSent_ = false;
    bool effectsOn_ = true;
};

// Clamps to 0..1; a value that is not a number counts as silence.
float ClampVolume(float volume);

}  // namespace engine
