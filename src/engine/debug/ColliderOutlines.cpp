/*
 * Turns the colliders of a scene into coloured line segments for debug drawing. Add starts at the
 * engine's roots, Collect walks each tree and filters colliders by the two switches, and AddShape
 * picks the box or the round outline for a world-space shape. Lines are appended to `out`, which
 * is not cleared here, so several callers can fill one list. Nothing in the scene is changed.
 */
#include "engine/debug/ColliderOutlines.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// 15 degrees per segment. A sphere takes three rings, 72 lines; a capsule takes six rings and four
// sides, 148.
constexpr int kRingSegments = 24;

void AddBox(const ColliderShape& s, Color color, DebugLines& out) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the sign on x, y and z: corner 5 (binary 101) is
        // (+,-,+).
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[static_cast<std::size_t>(i)] = s.position + s.rotation * (sign * s.halfExtents);
    }
    // Corners that differ in exactly one bit share an edge.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Going just from a clear bit to a set one draws an edge once: corner 0 joins 1, 2 and
            // 4, and the eight corners give 12 edges in all.
            if ((i & bit) == 0)
                out.push_back({corners[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>(i | bit)], color});
        }
    }
}

// A ring of `radius` round `centre` in the plane spanned by two world directions.
void AddRing(glm::vec3 centre, glm::vec3 u, glm::vec3 v, float radius, Color color, DebugLines& out) {
    glm::vec3 previous = centre + u * radius;
    // Starts at 1 because angle 0 is already in `previous`; the last step is a full turn and
    // closes the ring.
    for (int i = 1; i <= kRingSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRingSegments;
        const glm::vec3 next = centre + (u * std::cos(a) + v * std::sin(a)) * radius;
        out.push_back({previous, next, color});
        previous = next;
    }
}

void AddRound(const ColliderShape& s, Color color, DebugLines& out) {
    const glm::vec3 axes[3] = {s.rotation * glm::vec3(1, 0, 0), s.rotation * glm::vec3(0, 1, 0), s.rotation * glm::vec3(0, 0, 1)};
    // `axis` indexes the array above, so it must be 0, 1 or 2.
    const glm::vec3 along = axes[s.axis];
    // A sphere has no segment, so both ends fall on its centre. A capsule with a zero half segment
    // is drawn as a sphere too.
    const float half = s.kind == ColliderShape::Kind::Capsule ? s.halfSegment : 0.0f;
    const glm::vec3 ends[2] = {s.position - along * half, s.position + along * half};
    for (const glm::vec3& end : ends) {
        AddRing(end, axes[0], axes[1], s.radius, color, out);
        AddRing(end, axes[1], axes[2], s.radius, color, out);
        AddRing(end, axes[0], axes[2], s.radius, color, out);
        if (half == 0.0f) return;  // a sphere: one set of rings
    }
    // The capsule's sides: four lines joining its end rings.
    for (int i = 0; i < 3; ++i) {
        // The sides start from the two axes across the capsule, in both directions, which gives
        // the four lines.
        if (i == s.axis) continue;
        for (const float sign : {-1.0f, 1.0f}) {
            const glm::vec3 side = axes[i] * (sign * s.radius);
            out.push_back({ends[0] + side, ends[1] + side, color});
        }
    }
}

void Collect(const SceneObject& object, bool solids, bool triggers, DebugLines& out) {
    // Leaves out the children as well, so nothing below an object that is not live is drawn.
    if (!object.live()) return;
    for (const Collider* collider : object.GetAll<Collider>()) {
        if (!collider->live()) continue;
        // A trigger answers to `triggers` alone and any other collider to `solids` alone.
        if (collider->trigger ? !triggers : !solids) continue;
        ColliderOutlines::AddShape(collider->WorldShape(),
                                   collider->trigger ? ColliderOutlines::kTriggerColor : ColliderOutlines::kSolidColor, out);
    }
    for (const auto& child : object.children()) Collect(*child, solids, triggers, out);
}

}  // namespace

void ColliderOutlines::Add(const Engine& engine, bool solids, bool triggers, DebugLines& out) {
    // Saves walking the scene when neither sort is wanted.
    if (!solids && !triggers) return;
    for (const auto& root : engine.roots()) Collect(*root, solids, triggers, out);
}

void ColliderOutlines::AddShape(const ColliderShape& shape, Color color, DebugLines& out) {
    if (shape.kind == ColliderShape::Kind::Box) {
        AddBox(shape, color, out);
    } else {
        // Takes every kind other than Box; AddRound itself tells capsules from the rest.
        AddRound(shape, color, out);
    }
}

}  // namespace engine
