#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rendering/ShapeRenderer.h"

namespace desktop {

// A triangle mesh for the GPU: positions and outward normals, triangles wound
// counter-clockwise seen from outside (right-handed, as the cross product goes).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
};

// The unit shapes ShapeRenderer names, at the sizes it documents: a 1 m box, a sphere
// 1 across, a capsule and a cylinder 1 across and 2 tall along Y, and a 10 m plane on X-Z
// facing up.
class ShapeMeshes {
public:
    static constexpr int kAllShapes = 5;
    static MeshData Build(engine::PrimitiveShape shape);

private:
    static MeshData Box();
    static MeshData Sphere();
    static MeshData Capsule();
    static MeshData Cylinder();
    static MeshData Plane();
};

}  // namespace desktop
