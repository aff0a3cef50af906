#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace kit {

// Plays one of its clips, picked at random, when its object starts (a voice line, an
// ambient sting), if sound effects are on.
class RandomStartAudio : public engine::Behaviour {
public:
    std::vector<engine::AudioClip> clips;

protected:
    void OnBegin() override;
};

}  // namespace kit
