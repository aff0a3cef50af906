#include "app/window/ShapeBatch.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/rendering/GlowLight.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/ShapeRenderer.h"

namespace desktop {

namespace {
constexpr float kOpaqueAlpha = 0.995f;
// A light's pool farther than this is a few pixels lost in the fog: it is not worth a
// loop in every pixel's shading.
constexpr float kLightReach = 50.0f;
constexpr float kSmallestPool = 0.08f;  // range over distance

glm::vec4 ToVec(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

const ShapeBatch::MaterialLook& ShapeBatch::LookOf(const engine::Material& material) {
    const auto [it, added] = looks_.try_emplace(&material);
    // Only a newly added entry is filled; later shapes with the same material reuse it.
    if (added) {
        const engine::Color emission = material.GetColor(engine::Material::kEmissionColor);
        it->second = {ToVec(material.color()), {emission.r, emission.g, emission.b, material.shader().lit() ? 1.0f : 0.0f}};
    }
    return it->second;
}

void ShapeBatch::Build(const engine::Rendering& rendering, const ViewPose& view, double seconds) {
    lighting_ = FrameLighting::From(rendering.lighting(), view.background);
    CollectLights(rendering, view.position, seconds);
    for (Group& g : groups_) {
        g.opaque.clear();
        g.transparent.clear();
    }
    looks_.clear();
    for (const engine::Renderer* renderer : rendering.renderers()) {
        const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(renderer);
        if (!shape) continue;
        const MaterialLook& look = LookOf(shape->drawnMaterial());
        const glm::vec4 color = look.color * ToVec(shape->color);
        if (color.w <= 0) continue;
        Group& group = groups_[static_cast<std::size_t>(shape->shape)];
        auto& list = color.w < kOpaqueAlpha ? group.transparent : group.opaque;
        list.push_back({shape->transform().worldMatrix(), color, look.emission});
    }
}

// The shaders take a few lights: those nearest the view, as far as their reach goes, and
// only as much as the scene is dark.
void ShapeBatch::CollectLights(const engine::Rendering& rendering, glm::vec3 viewPosition, double seconds) {
    nearLights_.clear();
    lighting_.lightCount = 0;
    const float darkness = lighting_.darkness();
    if (darkness <= 0) return;
    for (const engine::GlowLight* light : rendering.glowLights()) {
        const float distance = glm::length(light->transform().position() - viewPosition);
        // A small pool far off is a few pixels: not worth a loop in every pixel's shading.
        if (distance - light->range < kLightReach && light->range > distance * kSmallestPool)
            nearLights_.emplace_back(std::max(distance - light->range, 0.0f), light);
    }
    const std::size_t n = std::min(nearLights_.size(), FrameLighting::kMaxLights);
    std::partial_sort(nearLights_.begin(), nearLights_.begin() + static_cast<std::ptrdiff_t>(n), nearLights_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < n; ++i) {
        const engine::GlowLight& light = *nearLights_[i].second;
        const float k = light.BrightnessAt(seconds) * lighting_.glow * darkness;
        if (k <= 0 || light.range <= 0) continue;
        lighting_.lights[lighting_.lightCount++] = {light.transform().position(), light.range,
                                                    glm::vec3(light.color.r, light.color.g, light.color.b) * k};
    }
}

std::size_t ShapeBatch::size() const {
    std::size_t n = 0;
    for (const Group& g : groups_) n += g.opaque.size() + g.transparent.size();
    return n;
}

}  // namespace desktop
