/*
 * Gives each event kind its enumerator's name as text. The views point at string literals, so they
 * stay valid for the whole run. A new kind needs its own case here, or it comes out as "Play", the
 * fallback after the switch.
 */
#include "engine/audio/AudioEvent.h"

namespace engine {

std::string_view ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::PlayOnce:
            return "PlayOnce";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::UnPause:
            return "UnPause";
        case AudioEventKind::SetVolume:
            return "SetVolume";
        case AudioEventKind::SetLoop:
            return "SetLoop";
        case AudioEventKind::ListenerVolume:
            return "ListenerVolume";
        case AudioEventKind::ChannelVolume:
            return "ChannelVolume";
        case AudioEventKind::Release:
            return "Release";
        case AudioEventKind::Move:
            return "Move";
        case AudioEventKind::Listener:
            return "Listener";
    }
    return "Play";
}

}  // namespace engine
