#include "kit/audio/Footsteps.h"

#include "engine/scene/ComponentRegistration.h"
#include "kit/KitAudio.h"

namespace kit {

void Footsteps::OnActivate() {
    // A character placed somewhere new (a level's start) has not walked there.
    last_.reset();
    walked_ = 0;
}

void Footsteps::OnFrame() {
    constexpr float kTeleport = 3.0f;  // metres in one frame: a move, not a walk
    const glm::vec3 now = transform().position();
    if (last_) {
        const float moved = glm::length(glm::vec2(now.x - last_->x, now.z - last_->z));
        if (moved < kTeleport) walked_ += moved;
    }
    last_ = now;
    if (stride <= 0 || walked_ < stride) return;
    walked_ -= stride;
    if (walked_ > stride) walked_ = 0;
    ++steps_;
    PlayEffect(*this, stepSound);
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::Footsteps, "Footsteps") {
    SC_FIELD(stepSound);
    SC_FIELD(stride).Unit("m");
}
