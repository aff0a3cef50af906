/*
 * Turns volume, mute and listener changes into events for one installed back-end and skips those
 * too small to be heard. Send is the common way out, for sources too: it stamps the real-time
 * clock on an event and passes it on. Positional sources join and leave an unordered list, which
 * is walked after each late frame to report movement and walked again when the effects switch is
 * applied.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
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

// While muted, the new volume is stored but no event goes out, since the heard volume is 0 before
// and after; unmuting sends it.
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

void Audio::SetListener(glm::vec3 position, glm::quat rotation) {
    constexpr float kHeardMove = 0.05f, kHeardTurn = 0.999f;  // metres; cosine of about 2.5 degrees
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    // Both limits are measured from the last pose sent, not the last one given, so slow drift adds
    // up: without turning, steps of 0.02 m are sent on the third, at 0.06 m.
    if (listenerSent_ && glm::length(position - listenerPosition_) < kHeardMove && glm::dot(right, listenerRight_) > kHeardTurn)
        return;
    listenerPosition_ = position;
    listenerRight_ = right;
    listenerSent_ = true;
    AudioEvent event{AudioEventKind::Listener};
    event.position = position;
    event.right = right;
    Send(std::move(event));
}

void Audio::ApplyEffectsSwitch() {
    effectsOn_ = !effectsSwitch || effectsSwitch();
    for (AudioSource* source : positional_) source->SetSwitchedOff(!effectsOn_);
}

void Audio::AddPositional(AudioSource& source) {
    if (!source.positional || source.listIndex_ != SIZE_MAX) return;
    source.SetSwitchedOff(!effectsOn_);
    source.listIndex_ = positional_.size();
    positional_.push_back(&source);
}

void Audio::RemovePositional(AudioSource& source) {
    const std::size_t index = source.listIndex_;
    if (index == SIZE_MAX || index >= positional_.size() || positional_[index] != &source) return;
    // The last source fills the gap and takes over its index, so removal does not shift the rest.
    // The removed source's index must be reset last: when it is itself the last entry, the next
    // line writes the old index back into it.
    positional_[index] = positional_.back();
    positional_[index]->listIndex_ = index;
    positional_.pop_back();
    source.listIndex_ = SIZE_MAX;
}

void Audio::OnAfterLateFrame() {
    for (AudioSource* source : positional_) source->SendPlaceIfMoved();
}

double Audio::now() const { return engine_.time().realClock(); }

void Audio::Send(AudioEvent event) {
    event.time = now();
    backend_->Execute(event);
}

}  // namespace engine
