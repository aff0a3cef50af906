#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace kit {

// The sound of a character walking: one step each `stride` metres its object covers over
// the ground (running covers them sooner), on the object's audio source, if sound effects
// are on. Turning on the spot or being carried up and down makes no steps.
class Footsteps : public engine::Behaviour {
public:
    engine::AudioClip stepSound;
    float stride = 0.8f;  // metres between steps

    int stepsTaken() const { return steps_; }

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    std::optional<glm::vec3> last_;
    float walked_ = 0;
    int steps_ = 0;
};

}  // namespace kit
