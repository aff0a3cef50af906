#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/FrameLighting.h"
#include "app/window/ShapeMeshes.h"
#include "app/window/ViewFinder.h"

namespace engine {
class GlowLight;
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
// one instanced draw, opaque ones apart from see-through ones (drawn after, blended); and
// the frame's light, with the glowing lights nearest the view.
class ShapeBatch {
public:
    struct Group {
        std::vector<ShapeInstance> opaque;
        std::vector<ShapeInstance> transparent;
    };

    // `seconds` of real time set where pulsing and flickering lights are.
    void Build(const engine::Rendering& rendering, const ViewPose& view, double seconds);

    const Group& group(engine::PrimitiveShape shape) const { return groups_[static_cast<std::size_t>(shape)]; }
    const FrameLighting& lighting() const { return lighting_; }
    std::size_t size() const;

private:
    struct MaterialLook {
        glm::vec4 color;
        glm::vec4 emission;
    };
    // Materials are shared by many shapes; each is read once a frame.
    const MaterialLook& LookOf(const engine::Material& material);
    void CollectLights(const engine::Rendering& rendering, glm::vec3 viewPosition, double seconds);

    std::array<Group, ShapeMeshes::kAllShapes> groups_;
    std::unordered_map<const engine::Material*, MaterialLook> looks_;
    FrameLighting lighting_;
    std::vector<std::pair<float, const engine::GlowLight*>> nearLights_;
};

}  // namespace desktop
