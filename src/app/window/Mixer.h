#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/SoundSynth.h"
#include "engine/audio/AudioEvent.h"

namespace desktop {

// Plays the engine's audio events: for every source its clip (looping or not) and its
// one-shots, each at the source's volume times its channel's (music or effects), all
// under the listener volume. Events come in
// on the frame loop and samples go out on the sound device's thread; one lock keeps the
// two apart, held only for the few microseconds either side needs.
class Mixer {
public:
    void AddClip(const std::string& name, std::shared_ptr<const SoundClip> clip);
    bool HasClip(const std::string& name) const;

    void Apply(const engine::AudioEvent& event);
    // Fills `frames` stereo frames (left, right interleaved), replacing what is there.
    void Mix(float* out, std::size_t frames);

    // For the debug view and tests.
    std::size_t playingVoices() const;
    float listenerVolume() const;

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
        float scale = 1;  // one-shots: their loudness relative to the source
    };
    struct Source {
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
        float volume = 1;
        engine::AudioChannel channel = engine::AudioChannel::Effects;
        bool loop = false;
        bool paused = false;
    };

    std::shared_ptr<const SoundClip> ClipNamed(const std::string& name) const;
    static bool Advance(Voice& voice, bool loop);  // false once a voice has ended

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::map<std::uint64_t, Source> sources_;
    float listener_ = 1;
    std::array<float, engine::kAudioChannelCount> channels_{1, 1};
};

}  // namespace desktop
