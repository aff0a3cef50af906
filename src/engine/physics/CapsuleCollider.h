#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 X, 1 Y, 2 Z

protected:
    ColliderShape ScaledShape(glm::vec3 scale) const override;
};

}  // namespace engine
