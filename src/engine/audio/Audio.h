#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/EngineSystem.h"

namespace engine {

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

    // The global volume over every source, 0..1.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    AudioClipCatalog& clips() { return AudioClipCatalog::Instance(); }

    // For sources: a new id, the audio clock (real seconds) and the way to the back-end.
    std::uint64_t NewSourceId() { return nextSource_++; }
    double now() const;
    void Send(AudioEvent event);

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1;
    std::uint64_t nextSource_ = 1;
};

// Clamps to 0..1; a value that is not a number counts as silence.
float ClampVolume(float volume);

}  // namespace engine
