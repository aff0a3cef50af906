#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Component.h"
#include "engine/rendering/Material.h"

namespace engine {

// Draws its object with a material. The material starts out shared (the asset a scene
// names); the first call of material() gives this renderer its own copy, so a change
// made through it shows on this renderer alone. Live renderers are listed by the
// Rendering system for the window.
class Renderer : public Component {
public:
    ~Renderer() override;

    // What the renderer draws with: the shared material, or its own copy once it has one.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Draws with `material`, shared; any copy of its own is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own material, copied from the shared one on first use.
    Material& material();
    // Makes `material` this renderer's own: it is not copied, so later changes to it show.
    void SetMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return own_; }

    // The material to draw: a plain white Standard one while none is set.
    const Material& drawnMaterial() const;

protected:
    Renderer() = default;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class Rendering;

    std::shared_ptr<Material> material_;
    bool own_ = false;
    std::size_t listIndex_ = SIZE_MAX;  // place in the Rendering system's list while live
};

}  // namespace engine
