/*
 * Works out what a source is playing from clock arithmetic and tells the back-end about changes by
 * event. Nothing reports back when a clip ends: it counts as over once its length has passed since
 * startedAt_, and all one-shots share one end time. Pausing freezes the clock the source reads,
 * and resuming shifts both times by the length of the pause. The id is given by the first accepted
 * Play or PlayOnce, so a source without one has not sounded yet.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

Audio& AudioSource::audio() const { return engine().System<Audio>(); }

double AudioSource::Now() const { return paused_ ? pausedAt_ : audio().now(); }

double AudioSource::Elapsed() const { return Now() - startedAt_; }

void AudioSource::Settle() {
    if (playing_ && !loop_ && Elapsed() >= length_) playing_ = false;
}

// The clock stands still during a pause, so a held source still counts as sounding and its volume
// changes keep reaching the back-end.
bool AudioSource::Sounding() const {
    if (id_ == 0) return false;
    const bool clipOn = playing_ && (loop_ || Elapsed() < length_);
    return clipOn || Now() < oneShotsEnd_;
}

AudioEvent AudioSource::MakeEvent(AudioEventKind kind) const {
    AudioEvent event{kind};
    event.source = id_;
    event.object = name();
    event.clip = clip.name;
    event.clipLength = length_;
    event.volume = HeardVolume();
    event.loop = loop_;
    event.channel = channel_;
    return event;
}

// Also remembers the place it sends, so that SendPlaceIfMoved measures from what the back-end was
// last told and small steps add up.
void AudioSource::Place(AudioEvent& event) {
    if (!positional) return;
    event.positional = true;
    event.position = sentPosition_ = transform().position();
    event.range = range;
}

void AudioSource::SendPlaceIfMoved() {
    constexpr float kHeardMove = 0.1f;  // metres: less changes nothing anyone hears
    if (!positional || !playing_ || paused_ || !Sounding()) return;
    const glm::vec3 now = transform().position();
    if (glm::length(now - sentPosition_) < kHeardMove) return;
    AudioEvent event = MakeEvent(AudioEventKind::Move);
    Place(event);
    audio().Send(std::move(event));
}

void AudioSource::SetChannel(AudioChannel channel) {
    if (channel == channel_) return;
    channel_ = channel;
    if (Sounding()) audio().Send(MakeEvent(AudioEventKind::SetVolume));
}

void AudioSource::SetVolume(float volume) {
    volume = ClampVolume(volume);
    if (volume == volume_) return;
    volume_ = volume;
    // A muted source is heard at 0 before and after the change; SetMute sends the new volume when
    // the mute ends.
    if (Sounding() && !mute_) audio().Send(MakeEvent(AudioEventKind::SetVolume));
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (Sounding()) audio().Send(MakeEvent(AudioEventKind::SetVolume));
}

void AudioSource::SetSwitchedOff(bool off) {
    if (off == switchedOff_) return;
    switchedOff_ = off;
    if (Sounding()) audio().Send(MakeEvent(AudioEventKind::SetVolume));
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    // A clip that has run out may still be marked as playing. Without this, turning the loop on
    // would bring it back to life.
    Settle();
    // For a 4 s clip that has looped for 10 s, fmod gives 2, so the start moves to 2 s ago and the
    // clip ends in 2 s. With the old start, 10 s would exceed the length and the clip would count
    // as over at once.
    if (playing_ && !loop && length_ > 0) {
        // Count from the start of the current pass, so the clip ends with this pass.
        startedAt_ = Now() - std::fmod(Elapsed(), static_cast<double>(length_));
    }
    loop_ = loop;
    if (playing_) audio().Send(MakeEvent(AudioEventKind::SetLoop));
}

void AudioSource::Play() {
    if (!clip) return;
    if (!live()) {
        engine().log().Warning("AudioSource on " + fields::Quote(name()) + " is disabled and cannot play " +
                               fields::Quote(clip.name));
        return;
    }
    const auto length = audio().clips().LengthOf(clip.name);
    if (!length) {
        engine().log().Warning("AudioSource on " + fields::Quote(name()) + ": unknown audio clip " + fields::Quote(clip.name));
        return;
    }
    // The refusals all come earlier, so a refused Play leaves a clip that is already playing
    // untouched.
    if (id_ == 0) id_ = audio().NewSourceId();
    if (paused_) {
        // Playing a paused source starts over; its held one-shots go with the pause.
        audio().Send(MakeEvent(AudioEventKind::Stop));
        paused_ = false;
        oneShotsEnd_ = 0;
    }
    // Must be set before MakeEvent, which copies length_ into the event.
    length_ = *length;
    playing_ = true;
    startedAt_ = audio().now();
    AudioEvent event = MakeEvent(AudioEventKind::Play);
    Place(event);
    audio().Send(std::move(event));
}

void AudioSource::Stop() {
    // Read before the fields below are cleared, as Sounding() depends on them.
    const bool wasSounding = Sounding() || paused_;
    playing_ = false;
    paused_ = false;
    oneShotsEnd_ = 0;
    if (wasSounding) audio().Send(MakeEvent(AudioEventKind::Stop));
}

void AudioSource::Pause() {
    if (paused_ || !Sounding()) return;
    // The source may be sounding only through a one-shot. Settling first gives a clip that is
    // already over an offset of 0 instead of its full length.
    Settle();
    pausedAt_ = audio().now();
    paused_ = true;
    AudioEvent event = MakeEvent(AudioEventKind::Pause);
    event.offset = playing_ ? time() : 0.0f;
    audio().Send(std::move(event));
}

void AudioSource::UnPause() {
    if (!paused_) return;
    const double held = audio().now() - pausedAt_;
    paused_ = false;
    // A clip started at 10 and paused at 13 is held for 7 s when resumed at 20: its start becomes
    // 17, so time() carries on at 3. One-shots that were over before the pause stay over, since
    // their end moves by the same amount.
    startedAt_ += held;
    oneShotsEnd_ += held;
    AudioEvent event = MakeEvent(AudioEventKind::UnPause);
    event.offset = playing_ ? time() : 0.0f;
    audio().Send(std::move(event));
}

void AudioSource::PlayOnce(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot) {
        engine().log().Warning("AudioSource on " + fields::Quote(name()) + ": PlayOnce without a clip");
        return;
    }
    if (!live()) {
        engine().log().Warning("AudioSource on " + fields::Quote(name()) + " is disabled and cannot play " +
                               fields::Quote(oneShot.name));
        return;
    }
    const auto length = audio().clips().LengthOf(oneShot.name);
    if (!length) {
        engine().log().Warning("AudioSource on " + fields::Quote(name()) + ": unknown audio clip " + fields::Quote(oneShot.name));
        return;
    }
    if (paused_) {
        // A held source stays silent until it is let go; a one-shot would break the pause.
        engine().log().Warning("AudioSource on " + fields::Quote(name()) + " is paused and cannot play " +
                               fields::Quote(oneShot.name));
        return;
    }
    if (id_ == 0) id_ = audio().NewSourceId();
    // Keeps the latest end: if one one-shot runs until 12, a 1 s one started at 10 leaves it at
    // 12.
    oneShotsEnd_ = std::max(oneShotsEnd_, audio().now() + *length);

    AudioEvent event = MakeEvent(AudioEventKind::PlayOnce);
    event.clip = oneShot.name;
    event.clipLength = *length;
    event.loop = false;
    // The scale has a floor of 0 but no ceiling, so a source at 0.8 with a scale of 2 sends 1.6.
    event.volume = HeardVolume() * (std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f));
    Place(event);
    audio().Send(std::move(event));
}

bool AudioSource::isPlaying() const { return playing_ && !paused_ && (loop_ || Elapsed() < length_); }

float AudioSource::time() const {
    if (!playing_ || length_ <= 0) return 0;
    const double elapsed = Elapsed();
    if (loop_) return static_cast<float>(std::fmod(elapsed, static_cast<double>(length_)));
    return static_cast<float>(std::min(elapsed, static_cast<double>(length_)));
}

void AudioSource::OnActivate() {
    // Joining the list applies the effects switch, so it comes before Play, whose event carries
    // the resulting volume.
    audio().AddPositional(*this);
    if (playOnBegin && clip) Play();
}

void AudioSource::OnDeactivate() {
    if (Audio* a = engine().FindSystem<Audio>()) a->RemovePositional(*this);
    Silence();
}

// Release goes out after the source has been silenced, and only if it has an id; without one the
// back-end was never told of it.
void AudioSource::OnRemove() {
    Silence();
    if (id_ != 0) {
        if (Audio* a = engine().FindSystem<Audio>()) a->Send(MakeEvent(AudioEventKind::Release));
    }
}

void AudioSource::Silence() {
    // With nothing to silence, only the flags are cleared and no Stop event is sent. playing_ can
    // still be set here after a clip has run out.
    if (id_ == 0 || !(Sounding() || paused_)) {
        playing_ = paused_ = false;
        return;
    }
    Stop();
}

SC_REGISTER_COMPONENT(AudioSource, "AudioSource") {
    SC_FIELD(clip);
    SC_FIELD(playOnBegin);
    SC_FIELD(positional);
    SC_FIELD(range).Unit("m");
    // Volume, loop, mute and channel go through their setters, so that a change made by way of the
    // registration is clamped where needed and reaches sounds already playing.
    r.Property<float>(
         "volume", [](const AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); })
        .Unit("0..1");
    r.Property<bool>(
        "loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, bool v) { s.SetLoop(v); });
    r.Property<bool>(
        "mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool v) { s.SetMute(v); });
    r.Property<AudioChannel>(
        "channel", [](const AudioSource& s) { return s.channel(); }, [](AudioSource& s, AudioChannel c) { s.SetChannel(c); });
    SC_METHOD(Play);
    SC_METHOD(Stop);
    SC_METHOD(Pause);
    SC_METHOD(UnPause);
}

}  // namespace engine
