#include "engine/rendering/GlowLight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/rendering/Rendering.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

namespace {
// A smooth random wobble: value noise over 20 steps a second, the same for the same time
// and light, so a screenshot taken at a given moment is the same every run.
float Wobble(double seconds, std::uint64_t seed) {
    const double t = seconds * 20.0;
    const auto step = static_cast<std::uint64_t>(std::floor(t));
    const auto at = [seed](std::uint64_t n) {
        std::uint64_t h = (n + seed * 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        return static_cast<float>(h % 1000) / 999.0f;
    };
    const float f = static_cast<float>(t - std::floor(t));
    return at(step) + (at(step + 1) - at(step)) * f * f * (3 - 2 * f);
}
}  // namespace

float GlowLight::BrightnessAt(double seconds) const {
    float k = intensity;
    if (pulse > 0) k *= 0.5f + 0.5f * std::cos(glm::two_pi<float>() * pulse * static_cast<float>(seconds));
    if (flicker > 0) k *= 1.0f - std::clamp(flicker, 0.0f, 1.0f) * Wobble(seconds, seed_);
    return std::max(k, 0.0f);
}

void GlowLight::OnActivate() {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char c : object().path()) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    seed_ = h;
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
}

}  // namespace engine
