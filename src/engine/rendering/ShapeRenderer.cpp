/*
 * Multiplies a shape's tint into its material's colour and registers the shape, tint and shared
 * material as named, file-facing properties.
 */
#include "engine/rendering/ShapeRenderer.h"

#include "engine/scene/ComponentRegistration.h"

namespace engine {

Color ShapeRenderer::drawnColor() const {
    const Color base = drawnMaterial().color();
    // Channel by channel, alpha included: base red 0.5 with tint red 0.5 draws 0.25.
    return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

SC_REGISTER_COMPONENT(ShapeRenderer, "ShapeRenderer") {
    SC_FIELD(shape);
    SC_FIELD(color);
    r.Property<std::shared_ptr<Material>>(
        "sharedMaterial", [](const ShapeRenderer& c) { return c.sharedMaterial(); },
        [](ShapeRenderer& c, std::shared_ptr<Material> m) { c.SetSharedMaterial(std::move(m)); });
}

}  // namespace engine
