/*
 * Turns the engine's renderers into per-shape instance lists for the GPU. Build starts afresh each
 * time, and multiplies each shape's own colour with its material's. The resulting alpha decides
 * whether the shape is opaque, see-through or left out.
 */
#include "app/window/ShapeBatch.h"

#include "engine/core/SceneObject.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/ShapeRenderer.h"

namespace desktop {

namespace {
constexpr float kOpaqueAlpha = 0.995f;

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

void ShapeBatch::Build(const engine::Rendering& rendering) {
    for (Group& g : groups_) {
        g.opaque.clear();
        g.transparent.clear();
    }
    // The keys are addresses, so keeping entries would miss material changes and could match a new
    // material at an old address.
    looks_.clear();
    for (const engine::Renderer* renderer : rendering.renderers()) {
        const auto* shape = dynamic_cast<const engine::ShapeRenderer*>(renderer);
        if (!shape) continue;
        const MaterialLook& look = LookOf(shape->drawnMaterial());
        // Alphas multiply too: 0.5 on both gives 0.25, which lands in the transparent list.
        const glm::vec4 color = look.color * ToVec(shape->color);
        if (color.w <= 0) continue;
        Group& group = groups_[static_cast<std::size_t>(shape->shape)];
        auto& list = color.w < kOpaqueAlpha ? group.transparent : group.opaque;
        list.push_back({shape->transform().worldMatrix(), color, look.emission});
    }
}

std::size_t ShapeBatch::size() const {
    std::size_t n = 0;
    for (const Group& g : groups_) n += g.opaque.size() + g.transparent.size();
    return n;
}

}  // namespace desktop
