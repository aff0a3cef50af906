/*
 * Gathers collider shapes as input for cutting the navigation mesh. Boxes in line with the axes
 * are kept as plain bounds, and everything else becomes triangles over a shared vertex list. Both
 * forms widen the same overall bounds as they are added. Select then picks out what touches one
 * rectangle of the ground, so a part of the mesh can be built from only the shapes near it.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderShape.h"

namespace engine {

namespace {

// Round shapes become low polygon hulls: the mesh is cut to the agent's radius anyway.
constexpr int kSlices = 12;
// Must stay even: AddRound looks for a ring exactly halfway down to split a capsule there.
constexpr int kStacks = 6;

// The corners may come in either winding. `inside` is a point within the convex shape, and a
// normal that points toward it has two corners swapped.
void AddTriangle(NavMeshGeometry& g, int a, int b, int c, glm::vec3 inside) {
    auto at = [&](int i) { return glm::vec3(g.vertices[3 * i], g.vertices[3 * i + 1], g.vertices[3 * i + 2]); };
    const glm::vec3 p0 = at(a), p1 = at(b), p2 = at(c);
    const glm::vec3 normal = glm::cross(p1 - p0, p2 - p0);
    // The normal's length is twice the area, so this drops slivers whose doubled area is under
    // 1e-6, which have no dependable direction.
    if (glm::dot(normal, normal) < 1e-12f) return;
    // Recast tells floors from walls by the normal; keep every face facing outward.
    if (glm::dot(normal, (p0 + p1 + p2) / 3.0f - inside) < 0) std::swap(b, c);
    g.triangles.insert(g.triangles.end(), {a, b, c});
}

int AddVertex(NavMeshGeometry& g, glm::vec3 p) {
    g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
    return static_cast<int>(g.vertices.size() / 3 - 1);
}

// The bits of i choose the side on x, y and z: i = 5 is binary 101, so the corner is (+1, -1, +1)
// before scaling and turning.
glm::vec3 BoxCorner(const ColliderShape& s, int i) {
    const glm::vec3 corner((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
    return s.position + s.rotation * (corner * s.halfExtents);
}

// Turned only by quarter turns (or not at all): its faces are the faces of its bounds.
bool AlignedWithAxes(const ColliderShape& s) {
    constexpr float kTolerance = 1e-6f;
    const glm::mat3 m = glm::mat3_cast(s.rotation);
    for (int c = 0; c < 3; ++c) {
        const glm::vec3 a = glm::abs(m[c]);
        // Each turned axis must have one component close to 1. A quarter turn passes; a turn of 45
        // degrees about y leaves 0.707 as the largest and fails.
        if (std::max({a.x, a.y, a.z}) < 1 - kTolerance) return false;
    }
    return true;
}

void AddBox(NavMeshGeometry& g, const ColliderShape& s) {
    const int base = static_cast<int>(g.vertices.size() / 3);
    for (int i = 0; i < 8; ++i) AddVertex(g, BoxCorner(s, i));
    // Each row goes round the edge of a face, using BoxCorner's numbering, so that corners 0 to 2
    // and 0, 2, 3 make two triangles without overlap. The winding differs between rows, which
    // AddTriangle evens out.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        AddTriangle(g, base + f[0], base + f[1], base + f[2], s.position);
        AddTriangle(g, base + f[0], base + f[2], base + f[3], s.position);
    }
}

// A sphere or capsule as stacked rings; a capsule's two halves are pushed apart along its axis.
void AddRound(NavMeshGeometry& g, const ColliderShape& s) {
    glm::vec3 axisDir(0);
    axisDir[s.kind == ColliderShape::Kind::Capsule ? s.axis : 1] = 1;
    const glm::vec3 up = s.rotation * axisDir;
    // Shifting the components gives a direction at right angles to the axis: for y, (0, 1, 0)
    // becomes (1, 0, 0).
    const glm::vec3 side = s.rotation * glm::vec3(axisDir.y, axisDir.z, axisDir.x);
    const glm::vec3 other = glm::cross(up, side);
    const float half = s.kind == ColliderShape::Kind::Capsule ? s.halfSegment : 0;
    std::vector<int> ring;
    const int top = AddVertex(g, s.position + up * (half + s.radius));
    for (int st = 1; st < kStacks; ++st) {
        const float phi = glm::pi<float>() * static_cast<float>(st) / kStacks;
        // Rings down to the middle are raised by `half` and those below are lowered by it. For a
        // sphere `half` is 0 and nothing shifts.
        const float y = std::cos(phi) * s.radius + (st * 2 <= kStacks ? half : -half);
        const float r = std::sin(phi) * s.radius;
        for (int sl = 0; sl < kSlices; ++sl) {
            const float theta = glm::two_pi<float>() * static_cast<float>(sl) / kSlices;
            ring.push_back(AddVertex(g, s.position + up * y + (side * std::cos(theta) + other * std::sin(theta)) * r));
        }
        // At st = 3 of 6 the ring above sits at +half; this adds its twin at -half, so the side
        // between them is straight.
        if (st * 2 == kStacks && half > 0) {  // the straight middle of a capsule
            for (int sl = 0; sl < kSlices; ++sl) {
                const float theta = glm::two_pi<float>() * static_cast<float>(sl) / kSlices;
                ring.push_back(AddVertex(g, s.position - up * half + (side * std::cos(theta) + other * std::sin(theta)) * r));
            }
        }
    }
    const int bottom = AddVertex(g, s.position - up * (half + s.radius));
    // A sphere has 5 rings and a capsule with a middle has 6. Counting them from the list lets the
    // stitching below serve both.
    const int rings = static_cast<int>(ring.size()) / kSlices;
    for (int sl = 0; sl < kSlices; ++sl) {
        const int next = (sl + 1) % kSlices;
        AddTriangle(g, top, ring[sl], ring[next], s.position);
        AddTriangle(g, bottom, ring[(rings - 1) * kSlices + sl], ring[(rings - 1) * kSlices + next], s.position);
        // Joins each ring to the next with two triangles per slice; the modulo above closes the
        // last slice onto the first.
        for (int r = 0; r + 1 < rings; ++r) {
            const int a = ring[r * kSlices + sl], b = ring[r * kSlices + next];
            const int c = ring[(r + 1) * kSlices + sl], d = ring[(r + 1) * kSlices + next];
            AddTriangle(g, a, b, d, s.position);
            AddTriangle(g, a, d, c, s.position);
        }
    }
}

}  // namespace

// The compact box form is open only to boxes whose faces match their bounds, as a tilted box would
// fill more space than it takes up.
void NavMeshGeometry::Add(const ColliderShape& shape) {
    if (shape.kind != ColliderShape::Kind::Box || !AlignedWithAxes(shape)) {
        AddSurface(shape);
        return;
    }
    // The same corners the surface would have, so both forms give the same voxels.
    Box box{BoxCorner(shape, 0), BoxCorner(shape, 0)};
    for (int i = 1; i < 8; ++i) {
        box.min = glm::min(box.min, BoxCorner(shape, i));
        box.max = glm::max(box.max, BoxCorner(shape, i));
    }
    // Only x and z are tested, so a box that is flat in y still goes in as bounds.
    if (!(box.max.x > box.min.x && box.max.z > box.min.z)) {  // a wall with no thickness: its faces block
        AddSurface(shape);
        return;
    }
    boxes.push_back(box);
    Extend(box.min, box.max);
}

void NavMeshGeometry::AddSurface(const ColliderShape& shape) {
    const std::size_t from = vertices.size();
    if (shape.kind == ColliderShape::Kind::Box) {
        AddBox(*this, shape);
    } else {
        AddRound(*this, shape);
    }
    // Only the vertices added by this call are visited, starting from the old end of the list.
    for (std::size_t i = from; i < vertices.size(); i += 3) {
        const glm::vec3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
        Extend(p, p);
    }
}

void NavMeshGeometry::Extend(glm::vec3 lo, glm::vec3 hi) {
    // Until the first shape arrives min and max mean nothing, so that shape's bounds replace them
    // instead of being merged.
    min = bounded_ ? glm::min(min, lo) : lo;
    max = bounded_ ? glm::max(max, hi) : hi;
    bounded_ = true;
}

// The rectangle lies on the ground: the y of `lo` and `hi` is compared with world z. Boxes come
// back as indices into `boxes`, but triangles as three vertex indices each. Both output lists are
// emptied first.
void NavMeshGeometry::Select(glm::vec2 lo, glm::vec2 hi, std::vector<int>& selectedTriangles,
                             std::vector<int>& selectedBoxes) const {
    selectedTriangles.clear();
    selectedBoxes.clear();
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const Box& box = boxes[b];
        // Shapes that only touch the border are kept, so neighbouring rectangles both get a box
        // lying on their shared edge.
        if (box.max.x < lo.x || box.min.x > hi.x || box.max.z < lo.y || box.min.z > hi.y) continue;
        selectedBoxes.push_back(static_cast<int>(b));
    }
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const int v = triangles[t + k];
            minX = std::min(minX, vertices[3 * v]);
            maxX = std::max(maxX, vertices[3 * v]);
            minZ = std::min(minZ, vertices[3 * v + 2]);
            maxZ = std::max(maxZ, vertices[3 * v + 2]);
        }
        // Tests the triangle's bounds, not its exact shape. One with corners (0, 0), (10, 0) and
        // (0, 10) is kept for a rectangle starting at (9, 9) though it never reaches it: too many
        // may be picked, but none that matter are missed.
        if (maxX < lo.x || minX > hi.x || maxZ < lo.y || minZ > hi.y) continue;
        selectedTriangles.insert(selectedTriangles.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
    }
}

}  // namespace engine
