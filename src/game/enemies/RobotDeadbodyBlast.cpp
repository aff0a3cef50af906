/*
 * Collects the physics bodies of the object's hierarchy at each activation and pushes them with
 * one blast impulse.
 */
#include "game/enemies/RobotDeadbodyBlast.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void RobotDeadbodyBlast::OnActivate() {
    // Emptied first, so that a second activation does not list the same bodies twice.
    bodies_.clear();
    for (engine::PhysicsBody* body : object().GetAllInChildren<engine::PhysicsBody>()) bodies_.emplace_back(body);
    const glm::vec3 centre = transform().position() + transform().up();
    for (const auto& body : bodies_) {
        if (body) body->ApplyBlast(kForce, centre, kRadius, kLift, engine::PushKind::Impulse);
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::RobotDeadbodyBlast, "RobotDeadbodyBlast") {}
