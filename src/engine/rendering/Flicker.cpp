/*
 * Dims a shape's tint each frame by a factor worked out from the real clock and a seed hashed from
 * the object's path. Activation stores the shape's colour, frames scale that stored colour, and
 * deactivation puts it back.
 */
#include "engine/rendering/Flicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/rendering/ShapeRenderer.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

float Flicker::Noise(double seconds, float rate, std::uint64_t seed) {
    const double t = seconds * static_cast<double>(std::max(rate, 0.01f));
    const auto step = static_cast<std::uint64_t>(std::floor(t));
    const auto at = [seed](std::uint64_t n) {
        std::uint64_t h = (n + seed * 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 29;
        return static_cast<float>(h % 1000) / 999.0f;
    };
    const float f = static_cast<float>(t - std::floor(t));
    // Eases between the hashed values of two neighbouring steps: at rate 20, 0.125 s gives t =
    // 2.5, so f = 0.5 and the result lies halfway between at(2) and at(3).
    return at(step) + (at(step + 1) - at(step)) * f * f * (3 - 2 * f);
}

namespace {
// FNV-1a over the object's path ("Root/Child/Name") fed name by name, so that an effect
// switched on mid-fight builds no string.
std::uint64_t HashPath(const SceneObject& object) {
    // A child carries on from its parent's finished hash, so the seed depends on the name of every
    // ancestor.
    std::uint64_t h = object.parent() ? HashPath(*object.parent()) : 1469598103934665603ull;
    const auto feed = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull; };
    if (object.parent()) feed('/');
    for (const char c : object.name()) feed(c);
    return h;
}
}  // namespace

std::uint64_t Flicker::SeedOf(const SceneObject& object) { return HashPath(object); }

void Flicker::OnActivate() {
    shape_ = Get<ShapeRenderer>();
    if (shape_) base_ = shape_->color;
    seed_ = SeedOf(object());
}

void Flicker::OnDeactivate() {
    if (shape_) shape_->color = base_;
}

void Flicker::OnFrame() {
    if (!shape_) return;
    const double now = time().realClock();
    const float dim =
        blink ? (std::fmod(now * static_cast<double>(std::max(rate, 0.01f)), 1.0) < 0.5 ? 0.0f : 1.0f) : Noise(now, rate, seed_);
    const float k = 1.0f - std::clamp(amount, 0.0f, 1.0f) * dim;
    // Scaled from base_ and not from the current colour, or the dimming would pile up frame after
    // frame.
    shape_->color = {base_.r * k, base_.g * k, base_.b * k, base_.a};
}

SC_REGISTER_COMPONENT(Flicker, "Flicker") {
    SC_FIELD(amount).Unit("0..1");
    SC_FIELD(rate).Unit("/s");
    SC_FIELD(blink);
}

}  // namespace engine
