#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/ShapeMeshes.h"

namespace engine {
class Material;
class Rendering;
}  // namespace engine

namespace desktop {

// What the GPU needs of one shape: where it is, its colour and how it glows. `emission.w`
// is 1 for lit materials and 0 for flat ones, which show their colour as it is.
struct ShapeInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;
};

// The draw data of one frame: every live ShapeRenderer, grouped by shape so each kind is
// one instanced draw, opaque ones apart from see-through ones (drawn after, blended).
class ShapeBatch {
public:
    struct Group {
        std::vector<ShapeInstance> opaque;
        std::vector<ShapeInstance> transparent;
    };

    void Build(const engine::Rendering& rendering);

    const Group& group(engine::PrimitiveShape shape) const { return groups_[static_cast<std::size_t>(shape)]; }
    std::size_t size() const;

private:
    struct MaterialLook {
        glm::vec4 color;
        glm::vec4 emission;
    };
    // Materials are shared by many shapes; each is read once a frame.
    const MaterialLook& LookOf(const engine::Material& material);

    std::array<Group, ShapeMeshes::kAllShapes> groups_;
    std::unordered_map<const engine::Material*, MaterialLook> looks_;
};

}  // namespace desktop
