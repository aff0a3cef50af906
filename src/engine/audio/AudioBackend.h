#pragma once

#include "engine/audio/AudioEvent.h"

namespace engine {

// What makes the sound: a mixer in the window, a recorder in headless runs and tests.
// The engine keeps the playing state itself (lengths come from the clip catalog), so a
// back-end only has to carry the events out.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Execute(const AudioEvent& event) = 0;
};

}  // namespace engine
