#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class PhysicsBody;
}

namespace game {

// On a big robot's dead body: when the body appears, every physics body of its hierarchy
// is blown apart from a point a unit above it.
class RobotDeadbodyBlast : public engine::Behaviour {
public:
    static constexpr float kForce = 200;
    static constexpr float kRadius = 10;
    static constexpr float kLift = 1.0f;

    const std::vector<engine::Ref<engine::PhysicsBody>>& bodies() const { return bodies_; }

protected:
    void OnActivate() override;

private:
    std::vector<engine::Ref<engine::PhysicsBody>> bodies_;
};

}  // namespace game
