#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
struct ColliderShape;

// The triangle soup the navigation mesh is built from: every static collider's surface.
struct NavMeshGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three indices each, wound so the normal points outward
    glm::vec3 min{0};
    glm::vec3 max{0};

    bool empty() const { return triangles.empty(); }
    void Add(const ColliderShape& shape);
    // The triangles touching an xz rectangle, as Recast wants them for one tile.
    void Select(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const;
};

}  // namespace engine
