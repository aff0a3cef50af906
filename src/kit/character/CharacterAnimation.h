#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace kit {

class Gun;

// What a character's animator needs that its motor does not tell it: "Walking" while the
// character covers ground (however it is moved: its input, a script or a navigation
// agent), and the trigger "Fire" with each round its held gun fires, for the recoil.
class CharacterAnimation : public engine::Behaviour {
public:
    float walkingSpeed = 0.4f;  // m/s over the ground from which it counts as walking

protected:
    void OnActivate() override;
    void OnLateFrame() override;

private:
    std::optional<glm::vec3> last_;
    float speed_ = 0;  // smoothed over a few frames, so one still frame does not stop a stride
    const Gun* gunSeen_ = nullptr;
    std::int32_t shotsSeen_ = -1;
};

}  // namespace kit
