#include "game/enemies/AreaBlast.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/props/PlayerTarget.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterMotor.h"

namespace game {

bool AreaBlast::Harmless(float damage) { return !(damage > std::numeric_limits<float>::denorm_min()); }

// Handles, so that a receiver switching an object off (a gun part, a mine going) leaves
// the rest of the list sound.
std::vector<engine::Ref<engine::Collider>> AreaBlast::Reach(engine::Engine& engine, glm::vec3 centre, float radius) {
    std::vector<engine::Ref<engine::Collider>> found;
    for (engine::Collider* c : engine.System<engine::Physics>().OverlapSphere(centre, radius, true)) found.emplace_back(c);
    return found;
}

void AreaBlast::ShakeIfPlayer(engine::SceneObject& target, float intensity, float seconds) {
    if (!target.HasTag(PlayerTarget::kTag)) return;
    if (auto* motor = target.Get<kit::CharacterMotor>()) kit::ThirdPersonCamera::Shake(*motor, intensity, seconds);
}

}  // namespace game
