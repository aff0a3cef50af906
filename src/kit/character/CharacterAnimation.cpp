/*
 * Each late frame turns the object's movement over the ground into a smoothed speed for the
 * animator's "Walking" flag, and compares the held gun's shot count with the last one seen to set
 * "Fire". Both come from differences between frames, so activation clears what was remembered.
 */
#include "kit/character/CharacterAnimation.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Gun.h"

namespace kit {

void CharacterAnimation::OnActivate() {
    last_.reset();
    speed_ = 0;
    gunSeen_ = nullptr;
    shotsSeen_ = -1;
}

void CharacterAnimation::OnLateFrame() {
    auto* animator = Get<engine::Animator>();
    const float delta = time().delta();
    const glm::vec3 now = transform().position();
    if (last_ && delta > 0) {
        const float moved = glm::length(glm::vec2(now.x - last_->x, now.z - last_->z)) / delta;
        // Closes a share of the gap: 0.24 of it in a frame of 0.02 s. The cap keeps a frame longer
        // than 1/12 s from overshooting the measured speed.
        speed_ += (moved - speed_) * std::min(delta * 12.0f, 1.0f);
    }
    last_ = now;
    if (!animator) return;
    if (animator->HasParameter("Walking")) animator->SetBool("Walking", speed_ > walkingSpeed);

    const CharacterMotor* motor = Get<CharacterMotor>();
    const Gun* gun = motor ? motor->rightHandGun() : nullptr;
    const std::int32_t shots = gun ? gun->shotsFired() : -1;
    // Taking another gun is not a shot: its count starts where that gun's stood.
    if (gun == gunSeen_ && shots > shotsSeen_ && animator->HasParameter("Fire")) animator->SetTrigger("Fire");
    gunSeen_ = gun;
    shotsSeen_ = shots;
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::CharacterAnimation, "CharacterAnimation") { SC_FIELD(walkingSpeed).Unit("m/s"); }
