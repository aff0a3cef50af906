#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace game {

// Marks an enemy for the HUD's health bars: on the enemy's root, next to its behaviour
// (or a kit character's health), it knows the enemy's health now and as it was when the
// enemy came on, and where above it a bar goes.
class HealthBarAnchor : public engine::Behaviour {
public:
    float height = 2.2f;  // metres above the object's origin

    float health() const { return read_ ? read_() : 0.0f; }
    float startHealth() const { return start_; }
    bool damaged() const { return read_ && start_ > 0 && health() < start_; }
    bool alive() const { return read_ && health() > 0; }
    glm::vec3 point() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    std::function<float()> read_;
    float start_ = 0;
};

}  // namespace game
