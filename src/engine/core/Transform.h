/*
 * Declares an object's placement. The local position, rotation and scale are the stored state;
 * world getters compute from them and the parent chain, and world setters convert back to local.
 * Parent and children are looked up through the owning SceneObject, so the hierarchy is kept in
 * one place. Directions and axes use rotation alone, while points go through the full matrix.
 */
#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Whether an offset or a turn is taken along the object's own axes or the world's.
enum class Space { Self, World };

// Position, rotation and scale of a game object relative to its parent. World values are
// derived through the parent chain on every read, so moving a parent moves its children.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    // Null for a root, whose local values are then its world values.
    Transform* parent() const;
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    // Worked out from the quaternion, so the angles may differ from those set: (100,0,0) reads
    // back as about (80,180,180), the same rotation.
    glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    // The rotation must stay of unit length for vectors to keep theirs, so input is normalized.
    // SetLocalEulerAngles can skip this, as its product is of unit quaternions.
    void SetLocalRotation(glm::quat r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }
    void SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = EulerDegrees(degrees); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldScale() const;
    glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(glm::vec3 world, glm::quat rotation);

    glm::vec3 forward() const { return rotation() * axis::forward; }
    glm::vec3 up() const { return rotation() * axis::up; }
    glm::vec3 right() const { return rotation() * axis::right; }

    glm::mat4 worldMatrix() const;
    glm::vec3 ToWorldPoint(glm::vec3 local) const;
    glm::vec3 ToLocalPoint(glm::vec3 world) const;
    glm::vec3 ToWorldDirection(glm::vec3 local) const { return rotation() * local; }
    // Undoes ToWorldDirection; scale is left out of both, so lengths are kept.
    glm::vec3 ToLocalDirection(glm::vec3 world) const { return glm::inverse(rotation()) * world; }

    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = axis::up);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axisOfRotation, float degrees, Space relativeTo = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axisOfRotation, float degrees);
    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);

private:
    SceneObject& owner_;
    glm::vec3 localPosition_{0, 0, 0};
    // The first value is w, which makes this the identity.
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
};

}  // namespace engine
