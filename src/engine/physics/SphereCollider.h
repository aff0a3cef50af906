/*
 * A ball-shaped collider; its radius is given before scaling, so the default is one unit across at
 * scale 1.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    ColliderShape ScaledShape(glm::vec3 scale) const override;
};

}  // namespace engine
