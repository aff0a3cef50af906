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

#include <glm/glm.hpp>

#include "app/window/SoundSynth.h"
#include "engine/audio/AudioEvent.h"

namespace desktop {

// Plays the engine's audio events: for every source its clip (looping or not) and its
// one-shots, each at the source's volume times its channel's (music or effects), all
// under the listener volume. A sound in the world is heard from where it was made (a
// one-shot) or where its source now is (its clip): fainter with distance, silent beyond
// its range, and more on the side it lies on.
// Events come in on the frame loop and samples go out on the sound device's thread; one
// lock keeps the two apart, held only for the few microseconds either side needs.
class Mixer {
public:
    void AddClip(const std::string& name, std::shared_ptr<const SoundClip> clip);
    bool HasClip(const std::string& name) const;

    void Apply(const engine::AudioEvent& event);
    // Fills `frames` stereo frames (left, right interleaved), replacing what is there.
    void Mix(float* out, std::size_t frames);

    // For the debug view and tests.
    std::size_t playingVoices() const;
    // The clips sounding now (each once), in no particular order.
    std::vector<std::string> PlayingClips() const;
    float listenerVolume() const;

    // How loud a sound at `place` (with `range`) is in each ear for a listener at `ear`
    // whose right-hand side is `right`: 1 is as loud as a sound heard everywhere.
    struct Gains {
        float left = 1, right = 1;
    };
    static Gains GainsAt(glm::vec3 place, float range, glm::vec3 ear, glm::vec3 right);

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        const std::string* name = nullptr;  // the clip's, kept by `clips_`
        std::size_t position = 0;
        float scale = 1;  // one-shots: their loudness relative to the source
        bool positional = false;
        glm::vec3 place{0};
        float range = 0;
        Gains heard{-1, -1};  // at the end of the last block; none yet
    };
    struct Source {
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
        float volume = 1;
        engine::AudioChannel channel = engine::AudioChannel::Effects;
        bool loop = false;
        bool paused = false;
    };

    // The clip and its name as the mixer keeps it; none for a clip it does not know.
    std::pair<std::shared_ptr<const SoundClip>, const std::string*> ClipNamed(const std::string& name) const;
    // The listener's and the channels' events (and a source's release): true when it was one.
    bool ApplyToListener(const engine::AudioEvent& e);
    void ApplyToSource(Source& s, const engine::AudioEvent& e);
    static bool Advance(Voice& voice, bool loop);  // false once a voice has ended
    // Adds `frames` of the voice, its loudness moving smoothly from the last block's to
    // this one's; false once it has ended.
    bool MixVoice(Voice& voice, float volume, bool loop, float* out, std::size_t frames);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::map<std::uint64_t, Source> sources_;
    float listener_ = 1;
    glm::vec3 ear_{0};
    glm::vec3 earRight_{1, 0, 0};
    std::array<float, engine::kAudioChannelCount> channels_{1, 1};
};

}  // namespace desktop
