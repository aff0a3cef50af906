#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipCatalog.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"

namespace engine {

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

Audio::Audio(Engine& engine) : engine_(engine), backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioClipCatalog& Audio::clips() { return engine_.media().Get<AudioClipCatalog>(); }

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

RecordingAudioBackend* Audio::recorder() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void Audio::SetListenerVolume(float volume) {
    volume = ClampVolume(volume);
    if (volume == listenerVolume_) return;
    const float before = heardVolume();
    listenerVolume_ = volume;
    SendHeardVolume(before);
}

void Audio::SetChannelVolume(AudioChannel channel, float volume) {
    volume = ClampVolume(volume);
    float& current = channels_[static_cast<std::size_t>(channel)];
    if (volume == current) return;
    current = volume;
    AudioEvent event{AudioEventKind::ChannelVolume};
    event.channel = channel;
    event.volume = volume;
    Send(std::move(event));
}

void Audio::SetMuted(bool muted) {
    const float before = heardVolume();
    muted_ = muted;
    SendHeardVolume(before);
}

void Audio::SendHeardVolume(float before) {
    if (heardVolume() == before) return;
    AudioEvent event{AudioEventKind::ListenerVolume};
    event.volume = heardVolume();
    Send(std::move(event));
}

double Audio::now() const { return engine_.time().realClock(); }

void Audio::Send(AudioEvent event) {
    event.time = now();
    backend_->Execute(event);
}

}  // namespace engine
