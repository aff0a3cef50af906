#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Keeps every event, in order, and plays nothing: headless runs and tests observe the
// game's sound through it.
class RecordingAudioBackend final : public AudioBackend {
public:
    void Execute(const AudioEvent& event) override { events_.push_back(event); }

    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    // How many events of this kind there are, for this clip when one is named.
    std::size_t Count(AudioEventKind kind, std::string_view clip = {}) const;

private:
    std::vector<AudioEvent> events_;
};

}  // namespace engine
