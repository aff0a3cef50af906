#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Whether an offset or a turn is taken along the object's own axes or the world's.
enum class Space { Self, World };

// Position, rotation and scale of a game object relative to its parent. World values are
// derived through the parent chain and kept until something moves: a change marks the
// object and everything under it stale, and the next read brings them up to date, parents
// first, so moving a parent moves its children and a still scene costs no matrix work.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    Transform* parent() const { return parent_; }
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(glm::quat r) {
        localRotation_ = glm::normalize(r);
        Moved();
    }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Moved();
    }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    glm::vec3 position() const { return parent_ ? pose().position : localPosition_; }
    glm::quat rotation() const { return parent_ ? pose().rotation : localRotation_; }
    glm::vec3 worldScale() const { return parent_ ? pose().scale : localScale_; }
    glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(glm::vec3 world, glm::quat rotation);

    glm::vec3 forward() const { return rotation() * axis::forward; }
    glm::vec3 up() const { return rotation() * axis::up; }
    glm::vec3 right() const { return rotation() * axis::right; }

    const glm::mat4& worldMatrix() const {
        if (matrixStale_) RefreshMatrix();
        return matrix_;
    }
    glm::vec3 ToWorldPoint(glm::vec3 local) const;
    glm::vec3 ToLocalPoint(glm::vec3 world) const;
    glm::vec3 ToWorldDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 ToLocalDirection(glm::vec3 world) const { return glm::inverse(rotation()) * world; }

    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = axis::up);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axisOfRotation, float degrees, Space relativeTo = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axisOfRotation, float degrees);
    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);

    // Changes whenever the world pose may have changed (its own move or a parent's). A
    // reader that keeps the value it last saw skips the work when nothing moved since.
    std::uint32_t moves() const {
        if (marked_) Unmark();
        return moves_;
    }
    // The object was given another parent (or none): the world values no longer hold.
    void ParentChanged();

private:
    struct Pose {
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 position{0};
        glm::vec3 scale{1};
    };

    // A child's world pose; a root's is its local one.
    const Pose& pose() const {
        if (poseStale_) RefreshPose();
        return pose_;
    }
    void RefreshPose() const;
    void RefreshMatrix() const;
    void Moved() {
        if (!marked_) Mark();
    }
    void Mark();
    void Unmark() const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    // The world values, each kept until a move makes it stale.
    mutable Pose pose_;
    mutable glm::mat4 matrix_{1.0f};
    mutable bool poseStale_ = true;
    mutable bool matrixStale_ = true;
    // Moved and not read since: its whole subtree is marked too, so a further move stops
    // here instead of walking the subtree again.
    mutable bool marked_ = true;
    std::uint32_t moves_ = 0;
};

}  // namespace engine
