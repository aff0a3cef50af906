#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsBody;
struct ColliderEntry;

// A solid or trigger volume on an object. A collider with no PhysicsBody on its object or a
// parent is static: it stays where its transform puts it and is baked into the
// navigation mesh. Colliders take part in physics while they are live (enabled, object
// active); disabling or destroying one removes it at once.
//
// Shape fields (size, radius, ...) and trigger are read when the collider is enabled;
// change them on a live collider by disabling and enabling it. The object's scale is
// followed every physics step for static and kinematic colliders.
class Collider : public Component {
public:
    bool trigger = false;
    // A trigger with a tag here reports only colliders whose objects carry that tag (a
    // detector waiting for "Player"); it then tests nothing else, however crowded it is.
    std::string onlyTag;
    glm::vec3 center{0};  // of the shape, in the object's own frame

    // The nearest enabled PhysicsBody on this object or a parent; null for a static collider.
    PhysicsBody* body() const;
    // The body the physics world has it on while it is registered (found without a
    // search); otherwise as body() finds it.
    PhysicsBody* registeredBody() const;
    // The point of the collider nearest `point` (world space); `point` itself when inside.
    glm::vec3 ClosestPoint(glm::vec3 point) const;
    // The collider's geometry in world units, from its transform as it is now.
    ColliderShape WorldShape() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

    // The shape in the object's own frame at this scale: position is the scaled centre
    // offset, rotation identity.
    virtual ColliderShape ScaledShape(glm::vec3 scale) const = 0;

private:
    friend class PhysicsWorld;
    ColliderEntry* entry_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace engine
