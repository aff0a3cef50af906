/*
 * Turns audio events into playing voices and sums them into stereo samples. Apply updates the
 * listener, the channels or one source; Mix then reads that state to fill a block and drops voices
 * that have ended. The public methods take the mutex, so events and mixing may come from different
 * threads, while the private helpers expect it to be held already.
 */
#include "app/window/Mixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

// Replacing a clip does not disturb voices already playing, since each shares ownership of the
// clip it started with.
void Mixer::AddClip(const std::string& name, std::shared_ptr<const SoundClip> clip) {
    std::lock_guard lock(mutex_);
    clips_[name] = std::move(clip);
}

bool Mixer::HasClip(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return clips_.count(name) != 0;
}

// Takes no lock. The name returned points at the map's own key, so voices need no copy of it.
std::pair<std::shared_ptr<const SoundClip>, const std::string*> Mixer::ClipNamed(const std::string& name) const {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return {nullptr, nullptr};
    return {it->second, &it->first};
}

void Mixer::Apply(const engine::AudioEvent& e) {
    std::lock_guard lock(mutex_);
    // Listener events must leave before the lookup below, which creates a source that is missing;
    // a Release would otherwise bring back the source it has just erased.
    if (ApplyToListener(e)) return;
    Source& s = sources_[e.source];
    s.channel = e.channel;
    ApplyToSource(s, e);
}

bool Mixer::ApplyToListener(const engine::AudioEvent& e) {
    using Kind = engine::AudioEventKind;
    switch (e.kind) {
        case Kind::ListenerVolume:
            listener_ = e.volume;
            return true;
        case Kind::ChannelVolume:
            channels_[static_cast<std::size_t>(e.channel)] = e.volume;
            return true;
        case Kind::Release:
            sources_.erase(e.source);
            return true;
        case Kind::Listener:
            ear_ = e.position;
            earRight_ = e.right;
            return true;
        default:
            return false;
    }
}

void Mixer::ApplyToSource(Source& s, const engine::AudioEvent& e) {
    using Kind = engine::AudioEventKind;
    switch (e.kind) {
        case Kind::Play: {
            const auto [clip, name] = ClipNamed(e.clip);
            s.main = Voice{clip, name, 0, 1, e.positional, e.position, e.range};
            // An unknown clip leaves the source without a main voice, so whatever it played before
            // stops.
            if (!s.main->clip) s.main.reset();
            s.volume = e.volume;
            s.loop = e.loop;
            s.paused = false;
            break;
        }
        case Kind::PlayOnce:
            if (auto [clip, name] = ClipNamed(e.clip); clip) {
                // Kept relative to the source, so a later volume change or mute reaches it too.
                const float scale = s.volume > 0 ? e.volume / s.volume : 0.0f;
                // With the source at 0.5 and the shot at 0.25, the scale is 0.5; raising the
                // source to 1 later plays the shot at 0.5.
                s.oneShots.push_back({std::move(clip), name, 0, scale, e.positional, e.position, e.range});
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
            // The offset wraps round the clip: one that falls on frame 2500 of a 1000-frame clip
            // resumes at frame 500. A negative offset counts as 0.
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
        case Kind::Move:
            // One-shots stay where they were started.
            if (s.main) s.main->place = e.position;
            break;
        case Kind::ListenerVolume:
        case Kind::ChannelVolume:
        case Kind::Release:
        case Kind::Listener:
            break;
    }
}

// Returns false once a voice without loop has played its last frame.
bool Mixer::Advance(Voice& voice, bool loop) {
    if (++voice.position < voice.clip->frames) return true;
    voice.position = 0;
    return loop;
}

// Loudness falls with the square of the remaining distance. With a range of 11.5, a sound 6.5 away
// has t = 5 / 10 and loudness 0.25; directly to the right, the right ear gets 0.25 and the left
// 0.25 * 0.25 = 0.0625.
Mixer::Gains Mixer::GainsAt(glm::vec3 place, float range, glm::vec3 ear, glm::vec3 right) {
    constexpr float kNear = 1.5f;     // metres within which a sound is at its full loudness
    constexpr float kFarEar = 0.75f;  // how much of a sound to one side the far ear loses
    const glm::vec3 toSound = place - ear;
    const float distance = glm::length(toSound);
    const float t =
        range > kNear ? std::clamp((distance - kNear) / (range - kNear), 0.0f, 1.0f) : (distance > range ? 1.0f : 0.0f);
    const float loudness = (1 - t) * (1 - t);
    const float side = distance > 1e-3f ? glm::dot(toSound / distance, right) : 0.0f;
    return {loudness * (1 - kFarEar * std::max(side, 0.0f)), loudness * (1 - kFarEar * std::max(-side, 0.0f))};
}

bool Mixer::MixVoice(Voice& voice, float volume, bool loop, float* out, std::size_t frames) {
    const Gains target = voice.positional ? GainsAt(voice.place, voice.range, ear_, earRight_) : Gains{};
    // A negative value marks a voice not mixed before, which starts at its target. Others glide
    // from the last block's gains, because a sudden jump would click.
    const Gains from = voice.heard.left < 0 ? target : voice.heard;
    voice.heard = target;
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    for (std::size_t f = 0; f < frames; ++f) {
        const float k = static_cast<float>(f) * step;
        const float v = voice.clip->At(voice.position) * volume;
        out[2 * f] += v * (from.left + (target.left - from.left) * k);
        out[2 * f + 1] += v * (from.right + (target.right - from.right) * k);
        if (!Advance(voice, loop)) return false;
    }
    return true;
}

// `out` holds interleaved left and right samples, two per frame. It is zeroed first because voices
// add to it.
void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& [id, s] : sources_) {
        if (s.paused) continue;
        const float volume = s.volume * channels_[static_cast<std::size_t>(s.channel)];
        if (s.main && !MixVoice(*s.main, volume, s.loop, out, frames)) s.main.reset();
        for (Voice& shot : s.oneShots) {
            // An ended shot is only marked here and erased after the loop, since erasing would
            // invalidate the iteration.
            if (!MixVoice(shot, volume * shot.scale, false, out, frames)) shot.clip.reset();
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

// Lists each name once, however many voices play it; paused sources are left out.
std::vector<std::string> Mixer::PlayingClips() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    const auto add = [&names](const Voice& v) {
        if (v.clip && v.name && std::find(names.begin(), names.end(), *v.name) == names.end()) names.push_back(*v.name);
    };
    for (const auto& [id, s] : sources_) {
        if (s.paused) continue;
        if (s.main) add(*s.main);
        for (const Voice& shot : s.oneShots) add(shot);
    }
    return names;
}

float Mixer::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

}  // namespace desktop
