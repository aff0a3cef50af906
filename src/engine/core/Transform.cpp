/*
 * Derives world values by recursing up the owner's parent chain and stores world input back as
 * local values. Nothing is cached, so a read costs one step per ancestor and is current after any
 * change above. Setters undo the parent's part: positions go through the inverse of its matrix,
 * rotations through its inverse rotation. The rotation methods build on SetRotation or write
 * localRotation_ directly.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return owner_.childCount(); }

Transform& Transform::child(std::size_t index) const { return owner_.child(index).transform(); }

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplies component by component and ignores rotations: (2,1,1) over (3,1,1) gives (6,1,1).
glm::vec3 Transform::worldScale() const {
    const Transform* p = parent();
    return p ? p->worldScale() * localScale_ : localScale_;
}

glm::mat4 Transform::worldMatrix() const {
    // Read from the right: scale, then rotate, then translate, so the offset is not affected by
    // the object's own scale or rotation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->worldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // The parent's rotation and scale apply too: local (1,0,0) under an unturned parent at
    // (10,0,0) with scale 2 is at (12,0,0).
    return p ? p->ToWorldPoint(localPosition_) : localPosition_;
}

glm::vec3 Transform::ToWorldPoint(glm::vec3 local) const { return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::ToLocalPoint(glm::vec3 world) const {
    // Needs an invertible matrix, so no scale in the chain may have a zero component.
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->ToLocalPoint(world) : world;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* p = parent();
    // Solves parent * local = world for local. Normalizing keeps rounding from building up over
    // repeated turns.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

// The order is free, as each conversion depends on the parent and not on the other value.
void Transform::SetPositionAndRotation(glm::vec3 world, glm::quat rot) {
    SetPosition(world);
    SetRotation(rot);
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    const glm::vec3 direction = worldPoint - position();
    if (glm::dot(direction, direction) < 1e-12f) return;  // already there: keep the facing
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerDegrees(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes and needs no parent; on the
        // left, as below, it turns about the world's.
        localRotation_ = glm::normalize(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(glm::vec3 axisOfRotation, float degrees, Space relativeTo) {
    // A zero axis cannot be normalized and would fill the rotation with NaN.
    if (glm::dot(axisOfRotation, axisOfRotation) < 1e-12f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axisOfRotation));
    if (relativeTo == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axisOfRotation, float degrees) {
    if (glm::dot(axisOfRotation, axisOfRotation) < 1e-12f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axisOfRotation));
    // Turns the offset from the point: 90 degrees about +Y round the origin takes (1,0,0) to
    // (0,0,-1). The rotation below makes the object turn along with its orbit.
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    // A Self offset is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (relativeTo == Space::Self ? ToWorldDirection(offset) : offset));
}

}  // namespace engine
