#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Which of the player's two volumes a source is heard at: music, or every other sound.
enum class AudioChannel { Effects, Music };
inline constexpr int kAudioChannelCount = 2;

enum class AudioEventKind {
    Play,            // a source starts its clip from the beginning
    PlayOnce,        // a source starts an extra sound that runs to its end
    Stop,            // a source falls silent: its clip and its one-shots
    Pause,           // a source holds its clip and one-shots where they are
    UnPause,         // and goes on from there
    SetVolume,       // a source's heard volume changes (volume or mute)
    SetLoop,         // a source's clip starts or stops looping; turned off, it ends with this pass
    ListenerVolume,  // the global volume changes
    ChannelVolume,   // the volume of one channel (music or effects) changes
    Release,         // a source is gone; the back-end may forget it
    Move,            // a source in the world moved while its clip plays
    Listener         // the listener (the view the player sees through) moved or turned
};
std::string_view ToString(AudioEventKind kind);

// One thing the audio back-end is told to do. Volumes are what the source plays at
// (its volume, times the one-shot's scale, 0 while muted); the volume of the source's
// channel and the global listener volume come on top and are sent on their own. Times are real seconds since the game started:
// sound runs on while the game's time is frozen.
struct AudioEvent {
    AudioEventKind kind;
    std::uint64_t source = 0;                      // 0 for the listener
    AudioChannel channel = AudioChannel::Effects;  // the source's, or the one a ChannelVolume sets
    std::string object;                            // the source's object name, for transcripts
    std::string clip;
    float clipLength = 0;
    float volume = 1;
    bool loop = false;
    float offset = 0;  // where UnPause carries on, in seconds into the clip
    // A source in the world is heard from where it is: louder near, silent beyond `range`
    // metres, to the side it is on. Play, PlayOnce and Move carry its place; Listener
    // carries the listener's place and its right-hand direction.
    bool positional = false;
    glm::vec3 position{0};
    float range = 0;
    glm::vec3 right{1, 0, 0};
    double time = 0;
};

}  // namespace engine
