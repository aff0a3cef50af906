#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0};
    float radius = 0.5f;

protected:
    ColliderShape ScaledShape(glm::vec3 scale) const override;
};

}  // namespace engine
