/*
 * Adds a box to the collider shapes, leaving its placement in the world to Collider.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1};

protected:
    ColliderShape ScaledShape(glm::vec3 scale) const override;
};

}  // namespace engine
