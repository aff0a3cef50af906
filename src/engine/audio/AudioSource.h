#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEvent.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

class Audio;

// Plays a clip on its object. Playing time is real time, so music and effects go on
// while the game's time is frozen; a clip that does not loop stops being played once its
// length (from the clip catalog) has passed. Disabling the source or its object silences
// it; enabling it plays the clip again when `playOnBegin` is set. A `positional` source
// is heard from where its object is (louder near the listener, silent beyond `range`, to
// the side it lies on); the others (music, the screen's sounds) are heard the same
// everywhere.
class AudioSource : public Component {
public:
    AudioClip clip;
    bool playOnBegin = true;
    bool positional = false;
    float range = 30.0f;  // metres

    // 0..1; a change is heard at once, also by sounds already playing.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    // Turning the loop off lets the current pass of the clip run to its end.
    void SetLoop(bool loop);
    // Music or effects: which of the player's volumes it is heard at.
    AudioChannel channel() const { return channel_; }
    void SetChannel(AudioChannel channel);
    // A muted source plays on silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts `clip` from its beginning (again, if it is playing). Refused with a log line
    // while the source is not live or when the clip is unknown.
    void Play();
    // Silences the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // An extra sound at volume × volumeScale that runs to its end beside the clip; it
    // does not count as playing. Refused while the source is paused.
    void PlayOnce(const AudioClip& oneShot, float volumeScale = 1.0f);

    // The clip is sounding: started, not paused, not stopped and not at its end.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (within the current pass when looping).
    float time() const;

    // The audio system tells the back-end where a positional source has moved to while its
    // clip plays.
    void SendPlaceIfMoved();

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    Audio& audio() const;
    double Now() const;
    double Elapsed() const;
    // Marks a clip that has reached its end as no longer playing.
    void Settle();
    bool Sounding() const;  // the clip or a one-shot can still be heard
    float HeardVolume() const { return mute_ || switchedOff_ ? 0.0f : volume_; }
    void SetSwitchedOff(bool off);
    AudioEvent MakeEvent(AudioEventKind kind) const;
    void Silence();
    void Place(AudioEvent& event);

    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool switchedOff_ = false;  // a sound in the world while the game's effects are off
    AudioChannel channel_ = AudioChannel::Effects;

    std::uint64_t id_ = 0;  // given by the audio system on first use
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;  // audio clock when the clip would have started, pauses left out
    double pausedAt_ = 0;
    double oneShotsEnd_ = 0;  // audio clock when the last one-shot ends
    float length_ = 0;
    glm::vec3 sentPosition_{0};         // where the back-end last heard it
    std::size_t listIndex_ = SIZE_MAX;  // in the audio system's list of positional sources while live
    friend class Audio;
};

}  // namespace engine

SC_ENUM_NAMES(engine::AudioChannel, {engine::AudioChannel::Effects, "Effects"}, {engine::AudioChannel::Music, "Music"});
