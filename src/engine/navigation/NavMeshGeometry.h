#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
struct ColliderShape;

// What the navigation mesh is built from: every static collider. Boxes that line up with the
// world axes are kept as boxes, which the tile builder fills column by column (far cheaper
// than cutting their faces into voxels, and solid inside); every other shape is a triangle
// surface.
struct NavMeshGeometry {
    struct Box {
        glm::vec3 min;
        glm::vec3 max;
    };

    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three indices each, wound so the normal points outward
    std::vector<Box> boxes;
    glm::vec3 min{0};
    glm::vec3 max{0};

    bool empty() const { return triangles.empty() && boxes.empty(); }
    void Add(const ColliderShape& shape);
    // The shape as triangles, even where it is an axis-aligned box.
    void AddSurface(const ColliderShape& shape);
    // The triangles and boxes touching an xz rectangle (indices into `triangles`, three per
    // triangle as Recast wants them, and into `boxes`), for one tile.
    void Select(glm::vec2 min, glm::vec2 max, std::vector<int>& selectedTriangles, std::vector<int>& selectedBoxes) const;

private:
    void Extend(glm::vec3 lo, glm::vec3 hi);
    bool bounded_ = false;
};

}  // namespace engine
