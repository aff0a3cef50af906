#include "app/window/FrameLighting.h"

#include "engine/rendering/SceneLighting.h"

namespace desktop {

namespace {
glm::vec3 Rgb(engine::Color c) { return {c.r, c.g, c.b}; }
}  // namespace

float FrameLighting::darkness() const {
    constexpr float kDaylight = 1.2f;  // sun and sky together as bright as a clear day
    const glm::vec3 luma(0.2126f, 0.7152f, 0.0722f);
    return glm::clamp(kDaylight - glm::dot(sunColor + ambient, luma), 0.0f, 1.0f);
}

FrameLighting FrameLighting::From(const engine::SceneLighting* lighting, engine::Color background) {
    FrameLighting frame;
    if (!lighting) {
        // Menus and show scenes set only a background: the sky deepens a little above it.
        frame.skyHorizon = frame.fogColor = Rgb(background);
        frame.skyTop = Rgb(background) * glm::vec3(0.65f, 0.8f, 1.0f);
        return frame;
    }
    frame.towardSun = lighting->towardSun();
    frame.sunColor = lighting->sunUp() ? Rgb(lighting->sunColor) : glm::vec3(0);
    frame.ambient = Rgb(lighting->ambient);
    frame.skyTop = Rgb(lighting->skyTop);
    frame.skyHorizon = Rgb(lighting->skyHorizon);
    frame.fogColor = Rgb(lighting->fogColor);
    frame.fogDensity = lighting->fogDensity;
    frame.glow = lighting->glow;
    return frame;
}

}  // namespace desktop
