#pragma once

#include "engine/core/Behaviour.h"

namespace kit {

// Marks a world object (the next checkpoint) for the navigation-marker display while the
// object is active.
class NavigationMarker : public engine::Behaviour {
public:
    glm::vec3 offset{0, 1.0f, 0};  // the marked point, above the object's origin

    glm::vec3 point() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace kit
