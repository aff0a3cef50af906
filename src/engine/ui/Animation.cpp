/*
 * Runs a clock per component and turns it into a UIEffect on request. OnFrame advances the clock
 * and stops a one-shot once it reaches its duration, while Sample only reads it, so repeated
 * sampling within a frame gives the same effect. Stopping returns the clock to zero and Sample to
 * the rest effect.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/scene/ComponentRegistration.h"
#include "engine/time/Time.h"

namespace engine {

void Animation::Play() {
    playing_ = true;
    elapsed_ = 0;
}

void Animation::Stop() {
    playing_ = false;
    elapsed_ = 0;
}

void Animation::OnActivate() {
    if (playAutomatically) Play();
}

void Animation::OnFrame() {
    if (!playing_) return;
    elapsed_ += realTime ? time().realDelta() : time().delta();
    if (!loop && elapsed_ >= duration) Stop();
}

float Animation::Phase() const {
    const float t = elapsed_ / duration;
    // Looping keeps the fraction, so 2.25 cycles give 0.25; a one-shot is held at 1.
    return loop ? t - std::floor(t) : std::min(t, 1.0f);
}

UIEffect Animation::Sample() const {
    UIEffect at;
    // Written as a negation so that a NaN duration is refused along with zero and negatives,
    // before Phase divides by it.
    if (!playing_ || !(duration > 0)) return at;
    const float phase = Phase();
    switch (effect) {
        case AnimationEffect::None:
            break;
        case AnimationEffect::Pulse:
            // The sine is 0 at both ends of the cycle and 1 halfway, so a pulseScale of 1.1 peaks
            // at phase 0.5.
            at.scale = 1 + (pulseScale - 1) * std::sin(glm::pi<float>() * phase);
            break;
        case AnimationEffect::Blink:
            at.alpha = phase < 0.5f ? 1.0f : 0.0f;
            break;
        case AnimationEffect::Slide: {
            const float remaining = 1 - phase;
            // Squaring makes the motion slow down on arrival: at phase 0.5 a quarter of the offset
            // is left.
            at.offset = slideFrom * (remaining * remaining);
            break;
        }
        case AnimationEffect::Fade:
            at.alpha = phase;
            break;
    }
    return at;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Animation, "Animation") {
    SC_FIELD(clip);
    SC_FIELD(effect);
    SC_FIELD(duration).Unit("s");
    SC_FIELD(loop);
    SC_FIELD(playAutomatically);
    SC_FIELD(realTime);
    SC_FIELD(pulseScale).Unit("× size");
    SC_FIELD(slideFrom).Unit("reference px");
    SC_METHOD(Play);
    SC_METHOD(Stop);
}
