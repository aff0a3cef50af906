/*
 * Counts recorded events in one linear pass; an empty clip name matches events of that kind for
 * any clip.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine {

std::size_t RecordingAudioBackend::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(), [&](const AudioEvent& e) { return e.kind == kind && (clip.empty() || e.clip == clip); }));
}

}  // namespace engine
