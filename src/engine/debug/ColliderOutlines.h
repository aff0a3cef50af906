#pragma once

#include "engine/core/Color.h"
#include "engine/debug/DebugLine.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Engine;

// Wire outlines of the live colliders of a scene, for the window's debug view: boxes by
// their edges, spheres and capsules by rings in their three planes.
class ColliderOutlines {
public:
    static constexpr Color kSolidColor{0.2f, 1.0f, 0.3f, 1.0f};
    static constexpr Color kTriggerColor{1.0f, 0.8f, 0.1f, 1.0f};

    static void Add(const Engine& engine, bool solids, bool triggers, DebugLines& out);
    static void AddShape(const ColliderShape& shape, Color color, DebugLines& out);
};

}  // namespace engine
