/*
 * Computes the drawn colour and registers the fields of a mesh renderer.
 */
#include "engine/rendering/MeshRenderer.h"

#include "engine/scene/ComponentRegistration.h"

namespace engine {

Color MeshRenderer::drawnColor() const {
    // Multiplied per channel: a material red of 0.5 with a renderer red of 0.5 draws 0.25. With no
    // material the base is white, so the renderer's colour shows unchanged.
    const Color base = drawnMaterial().color();
    return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

SC_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") {
    r.Field("shape", &MeshRenderer::shape);
    r.Field("color", &MeshRenderer::color);
    r.Property<std::shared_ptr<Material>>(
        "sharedMaterial", [](const MeshRenderer& c) { return c.sharedMaterial(); },
        [](MeshRenderer& c, std::shared_ptr<Material> m) { c.SetSharedMaterial(std::move(m)); });
}

}  // namespace engine
