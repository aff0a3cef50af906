#include "app/window/Mixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

void Mixer::AddClip(const std::string& name, std::shared_ptr<const SoundClip> clip) {
    std::lock_guard lock(mutex_);
    clips_[name] = std::move(clip);
}

bool Mixer::HasClip(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return clips_.count(name) != 0;
}

std::shared_ptr<const SoundClip> Mixer::ClipNamed(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void Mixer::Apply(const engine::AudioEvent& e) {
    using Kind = engine::AudioEventKind;
    std::lock_guard lock(mutex_);
    if (e.kind == Kind::ListenerVolume) {
        listener_ = e.volume;
        return;
    }
    if (e.kind == Kind::ChannelVolume) {
        channels_[static_cast<std::size_t>(e.channel)] = e.volume;
        return;
    }
    if (e.kind == Kind::Release) {
        sources_.erase(e.source);
        return;
    }
    Source& s = sources_[e.source];
    s.channel = e.channel;
    switch (e.kind) {
        case Kind::Play:
            s.main = Voice{ClipNamed(e.clip)};
            if (!s.main->clip) s.main.reset();
            s.volume = e.volume;
            s.loop = e.loop;
            s.paused = false;
            break;
        case Kind::PlayOnce:
            if (auto clip = ClipNamed(e.clip)) {
                // Kept relative to the source, so a later volume change or mute reaches it too.
                const float scale = s.volume > 0 ? e.volume / s.volume : 0.0f;
                s.oneShots.push_back({std::move(clip), 0, scale});
            }
            break;
        case Kind::Stop:
            s.main.reset();
            s.oneShots.clear();
            s.paused = false;
            break;
        case Kind::Pause:
            s.paused = true;
            break;
        case Kind::UnPause:
            s.paused = false;
            // The engine's clock is the truth about where the clip has got to.
            if (s.main && s.main->clip && s.main->clip->frames > 0)
                s.main->position = static_cast<std::size_t>(std::max(e.offset, 0.0f) * SoundSynth::kRate) % s.main->clip->frames;
            break;
        case Kind::SetVolume:
            s.volume = e.volume;
            break;
        case Kind::SetLoop:
            s.loop = e.loop;
            break;
        case Kind::ListenerVolume:
        case Kind::ChannelVolume:
        case Kind::Release:
            break;
    }
}

bool Mixer::Advance(Voice& voice, bool loop) {
    if (++voice.position < voice.clip->frames) return true;
    voice.position = 0;
    return loop;
}

void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [id, s] : sources_) {
        if (s.paused) continue;
        const float volume = s.volume * channels_[static_cast<std::size_t>(s.channel)];
        for (std::size_t f = 0; f < frames && s.main; ++f) {
            const float v = s.main->clip->At(s.main->position) * volume;
            out[2 * f] += v;
            out[2 * f + 1] += v;
            if (!Advance(*s.main, s.loop)) s.main.reset();
        }
        for (Voice& shot : s.oneShots) {
            for (std::size_t f = 0; f < frames && shot.clip; ++f) {
                const float v = shot.clip->At(shot.position) * volume * shot.scale;
                out[2 * f] += v;
                out[2 * f + 1] += v;
                if (!Advance(shot, false)) shot.clip.reset();
            }
        }
        std::erase_if(s.oneShots, [](const Voice& v) { return !v.clip; });
    }
    // Many sounds at once must not wrap round: a soft limit keeps the sum in range.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i] * listener_);
}

std::size_t Mixer::playingVoices() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [id, s] : sources_) {
        if (s.paused) continue;
        n += (s.main ? 1 : 0) + s.oneShots.size();
    }
    return n;
}

float Mixer::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

}  // namespace desktop
