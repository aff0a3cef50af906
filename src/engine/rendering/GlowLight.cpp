/*
 * Works out a glow light's brightness and keeps the light in the Rendering system's list from
 * activation to deactivation.
 */
#include "engine/rendering/GlowLight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/rendering/Flicker.h"
#include "engine/rendering/Rendering.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

float GlowLight::BrightnessAt(double seconds) const {
    float k = intensity;
    // Swings between zero and full, and is full whenever pulse times seconds is a whole number.
    if (pulse > 0) k *= 0.5f + 0.5f * std::cos(glm::two_pi<float>() * pulse * static_cast<float>(seconds));
    if (flicker > 0) k *= 1.0f - std::clamp(flicker, 0.0f, 1.0f) * Flicker::Noise(seconds, 20.0f, seed_);
    // With fade 0.5, a light lit at 10 s is at half by 10.25 s and at zero from 10.5 s on.
    if (fade > 0) k *= std::max(1.0f - static_cast<float>(seconds - litAt_) / fade, 0.0f);
    return std::max(k, 0.0f);
}

void GlowLight::OnActivate() {
    seed_ = Flicker::SeedOf(object());
    // BrightnessAt has to be given times from this same clock, as the fade counts from here.
    litAt_ = engine().time().realClock();
    engine().System<Rendering>().AddGlowLight(*this);
}

void GlowLight::OnDeactivate() {
    if (Rendering* rendering = engine().FindSystem<Rendering>()) rendering->RemoveGlowLight(*this);
}

SC_REGISTER_COMPONENT(GlowLight, "GlowLight") {
    SC_FIELD(color);
    SC_FIELD(intensity).Unit("×");
    SC_FIELD(range).Unit("m");
    SC_FIELD(pulse).Unit("/s");
    SC_FIELD(flicker).Unit("0..1");
    SC_FIELD(fade).Unit("s");
}

}  // namespace engine
