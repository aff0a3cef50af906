/*
 * Generates the unit meshes on the CPU, without touching OpenGL. Round shapes are described as a
 * profile from bottom to top, which AddRevolved sweeps around the Y axis; flat caps come from
 * AddDisc. Box and plane are built from quads directly. All of them keep the same winding, since
 * the renderer culls back faces by it.
 */
#include "app/window/ShapeMeshes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace desktop {

namespace {

constexpr int kSegments = 20;  // around the Y axis
constexpr int kRings = 12;     // pole to pole on a sphere

std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Two triangles for the quad a-b-c-d, counter-clockwise seen from outside.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about Y from a profile of (radius, height, normal in the
// radius-height plane) points running from the bottom up.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up)
};

// Writes one row of 21 vertices per profile point and joins neighbouring rows with quads. The last
// vertex of a row repeats the first one's place, so the loop closes without wrapping indices. The
// profile must run upward, or the faces turn inward.
void AddRevolved(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= kSegments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            // The minus sign makes growing angles run counter-clockwise seen from above, which the
            // quad order below depends on.
            const glm::vec3 out(std::cos(a), 0, -std::sin(a));
            AddVertex(mesh, out * p.radius + glm::vec3(0, p.y, 0),
                      glm::normalize(out * p.normal.x + glm::vec3(0, p.normal.y, 0)));
        }
    }
    const std::uint32_t row = kSegments + 1;
    // Written as r + 1 so that an empty profile gives no rows instead of wrapping below zero.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            // With base 0, r = 1 and s = 2, a is 23 and the quad is 23, 24, 45, 44.
            const std::uint32_t a = base + r * row + s;
            AddQuad(mesh, a, a + 1, a + 1 + row, a + row);
        }
    }
}

// A flat disc at height y facing up (or down).
void AddDisc(MeshData& mesh, float radius, float y, bool up) {
    const glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    // The disc has its own rim vertices rather than sharing the side's, because their normals
    // differ and the edge should stay sharp.
    const std::uint32_t centre = AddVertex(mesh, {0, y, 0}, normal);
    for (int s = 0; s <= kSegments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        AddVertex(mesh, {std::cos(a) * radius, y, -std::sin(a) * radius}, normal);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
        const std::uint32_t a = centre + 1 + s;
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        } else {
            // Swapping the last two corners turns the triangle to face down.
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
        }
    }
}

// Half a sphere's profile: from the equator to the pole, or from the pole to the equator.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, bool upper) {
    // Six steps give seven points, both ends included. Halfway through the lower half t is 0.5 and
    // the angle -45 degrees.
    const int steps = kRings / 2;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Angle from the equator: -90 (bottom pole) .. 0 for the lower half, 0 .. 90 upper.
        const float angle = upper ? t * glm::half_pi<float>() : (t - 1) * glm::half_pi<float>();
        // On a unit circle the direction from the centre is also the normal, so n serves for both.
        const glm::vec2 n(std::cos(angle), std::sin(angle));
        profile.push_back({radius * n.x, centreY + radius * n.y, n});
    }
}

}  // namespace

MeshData ShapeMeshes::Build(engine::PrimitiveShape shape) {
    switch (shape) {
        case engine::PrimitiveShape::Box:
            return Box();
        case engine::PrimitiveShape::Sphere:
            return Sphere();
        case engine::PrimitiveShape::Capsule:
            return Capsule();
        case engine::PrimitiveShape::Cylinder:
            return Cylinder();
        case engine::PrimitiveShape::Plane:
            return Plane();
    }
    // Reached only by a value that matches no case, which gets a box.
    return Box();
}

// Each face has its own four vertices, 24 in all, so that normals stay flat across it.
MeshData ShapeMeshes::Box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = sign;
            // Two directions across the face with u x v = n.
            glm::vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // For the x axis u is Y and v is Z, whose cross product is +X; swapping them gives -X
            // for the opposite face.
            if (sign < 0) std::swap(u, v);
            const glm::vec3 c = n * 0.5f;
            const std::uint32_t a = AddVertex(mesh, c - u * 0.5f - v * 0.5f, n);
            const std::uint32_t b = AddVertex(mesh, c + u * 0.5f - v * 0.5f, n);
            const std::uint32_t d = AddVertex(mesh, c + u * 0.5f + v * 0.5f, n);
            const std::uint32_t e = AddVertex(mesh, c - u * 0.5f + v * 0.5f, n);
            AddQuad(mesh, a, b, d, e);
        }
    }
    return mesh;
}

MeshData ShapeMeshes::Sphere() {
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.5f, 0, false);
    // Both arcs include the equator; keeping it twice would add a band of zero height.
    profile.pop_back();  // the equator once
    AddArc(profile, 0.5f, 0, true);
    MeshData mesh;
    AddRevolved(mesh, profile);
    return mesh;
}

MeshData ShapeMeshes::Capsule() {
    std::vector<ProfilePoint> profile;
    // Here both equators stay: they lie at -0.5 and 0.5, and the quads between them form the
    // straight side. The poles end up at -1 and 1.
    AddArc(profile, 0.5f, -0.5f, false);
    AddArc(profile, 0.5f, 0.5f, true);
    MeshData mesh;
    AddRevolved(mesh, profile);
    return mesh;
}

MeshData ShapeMeshes::Cylinder() {
    MeshData mesh;
    // Two points with the same outward normal make the side wall; the discs below close its ends.
    AddRevolved(mesh, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}});
    AddDisc(mesh, 0.5f, 1, true);
    AddDisc(mesh, 0.5f, -1, false);
    return mesh;
}

MeshData ShapeMeshes::Plane() {
    MeshData mesh;
    const glm::vec3 up(0, 1, 0);
    // The corners run counter-clockwise seen from above, so with back faces culled the plane shows
    // only from its upper side.
    const std::uint32_t a = AddVertex(mesh, {-5, 0, -5}, up);
    const std::uint32_t b = AddVertex(mesh, {-5, 0, 5}, up);
    const std::uint32_t c = AddVertex(mesh, {5, 0, 5}, up);
    const std::uint32_t d = AddVertex(mesh, {5, 0, -5}, up);
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

}  // namespace desktop
