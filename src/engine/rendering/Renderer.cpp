/*
 * Switches a renderer between a shared material and its own, and enters it in the Rendering
 * system's list while active. The flag own_ is true only when material_ is set.
 */
#include "engine/rendering/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/rendering/Rendering.h"
#include "engine/scene/ComponentRegistration.h"

namespace engine {

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    own_ = false;
}

Material& Renderer::material() {
    if (!own_) {
        auto copy = std::make_shared<Material>(material_ ? *material_ : Material());
        // "Rock" becomes "Rock (Instance)", which tells the copy from the shared material.
        copy->name = (material_ ? material_->name : std::string("Default")) + " (Instance)";
        material_ = std::move(copy);
        own_ = true;
    }
    return *material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Null leaves nothing to own, so a later material() call makes a fresh copy instead of
    // dereferencing null.
    own_ = material_ != nullptr;
}

const Material& Renderer::drawnMaterial() const {
    // One constant material serves every renderer without its own.
    static const Material plain;
    return material_ ? *material_ : plain;
}

void Renderer::OnActivate() { engine().System<Rendering>().Add(*this); }

void Renderer::OnDeactivate() {
    // Rendering may not exist at this point, in which case there is no list to leave.
    if (Rendering* rendering = engine().FindSystem<Rendering>()) rendering->Remove(*this);
}

SC_REGISTER_COMPONENT(Renderer, "Renderer") {
    r.Property<std::shared_ptr<Material>>(
        "sharedMaterial", [](const Renderer& c) { return c.sharedMaterial(); },
        [](Renderer& c, std::shared_ptr<Material> m) { c.SetSharedMaterial(std::move(m)); });
}

}  // namespace engine
