/*
 * Derives world position, rotation, scale and matrix from local values and the parent chain, and
 * turns world-space requests back into local ones. Every setter stores a local value and then
 * calls Moved, which marks the subtree stale; the refresh methods do the arithmetic on the next
 * read. Stale flags say a value must be recomputed, while marked_ only says nobody has read since
 * the last move, so the two are cleared separately.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

std::size_t Transform::childCount() const { return owner_.childCount(); }

Transform& Transform::child(std::size_t index) const { return owner_.child(index).transform(); }

void Transform::ParentChanged() {
    SceneObject* p = owner_.parent();
    parent_ = p ? &p->transform() : nullptr;
    Moved();
}

// Reading a parent's values unmarks it (and its parents) before this one is unmarked, so a
// marked transform never has an unmarked child.
void Transform::RefreshPose() const {
    // The position goes through the parent's whole matrix, so scale and rotation above both apply;
    // scale is multiplied axis by axis.
    const glm::mat4& above = parent_->worldMatrix();
    pose_.rotation = parent_->rotation() * localRotation_;
    pose_.scale = parent_->worldScale() * localScale_;
    pose_.position = glm::vec3(above * glm::vec4(localPosition_, 1.0f));
    poseStale_ = false;
    marked_ = false;
}

// Scale applies first, then rotation, then translation: with position (1,0,0), scale 2 and no
// rotation, local point (1,0,0) lands at (3,0,0).
void Transform::RefreshMatrix() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    matrix_ = parent_ ? parent_->worldMatrix() * local : local;
    matrixStale_ = false;
    marked_ = false;
}

// Skipping marked children is sound because their subtrees are already marked.
void Transform::Mark() {
    poseStale_ = matrixStale_ = marked_ = true;
    ++moves_;
    for (const auto& child : owner_.children()) {
        Transform& t = child->transform();
        if (!t.marked_) t.Mark();
    }
}

// Stops at the first unmarked ancestor, since nothing above it can be marked. The stale flags stay
// set, so values are still recomputed, and the next move counts again.
void Transform::Unmark() const {
    for (const Transform* t = this; t && t->marked_; t = t->parent_) t->marked_ = false;
}

glm::vec3 Transform::ToWorldPoint(glm::vec3 local) const { return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::ToLocalPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetPosition(glm::vec3 world) {
    // Inverts the parent's matrix, so no scale axis above may be zero.
    localPosition_ = parent_ ? parent_->ToLocalPoint(world) : world;
    Moved();
}

void Transform::SetRotation(glm::quat world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Moved();
}

void Transform::SetPositionAndRotation(glm::vec3 world, glm::quat rot) {
    SetPosition(world);
    SetRotation(rot);
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    const glm::vec3 direction = worldPoint - position();
    // This is a squared length: 1e-12 means a distance of one millionth.
    if (glm::dot(direction, direction) < 1e-12f) return;  // already there: keep the facing
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerDegrees(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(glm::vec3 axisOfRotation, float degrees, Space relativeTo) {
    if (glm::dot(axisOfRotation, axisOfRotation) < 1e-12f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axisOfRotation));
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axisOfRotation, float degrees) {
    if (glm::dot(axisOfRotation, axisOfRotation) < 1e-12f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axisOfRotation));
    // Swings the offset from the point, then turns the facing equally: 90 degrees about y through
    // the origin takes (1,0,0) to (0,0,-1).
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    // A Self offset is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (relativeTo == Space::Self ? ToWorldDirection(offset) : offset));
}

}  // namespace engine
