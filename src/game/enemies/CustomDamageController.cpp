/*
 * Passes hits on one robot part to DamageRule and, when a hit kills a part that carries the enemy
 * tag, reports the loss to the robot and takes the part out of play.
 */
#include "game/enemies/CustomDamageController.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/BigRobotAI.h"
#include "game/enemies/DamageRule.h"

namespace game {

namespace {
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kNoTag = "Untagged";
}  // namespace

void CustomDamageController::OnHit(const kit::HitRecord& hit) {
    // Apply returns true once at most, so a part is never counted twice: 60 health under hits of
    // 25 goes 35, 10, -15, and the third breaks it off.
    if (DamageRule::Apply(Health, isDead, hit.Damage) && HasTag(kEnemyTag)) BreakOff();
}

void CustomDamageController::BreakOff() {
    if (ParentRobot) ++ParentRobot->GunsDestroyedCount;
    object().SetTag(kNoTag);  // the player's aim no longer picks it
    if (DestroyEffect)
        engine().System<engine::ObjectPool>().Spawn(DestroyEffect.name, transform().position(), glm::quat(1, 0, 0, 0));
    object().Activate(false);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::CustomDamageController, "CustomDamageController") {
    SC_FIELD(Health);
    SC_FIELD(ParentRobot);
    SC_FIELD(DestroyEffect);
}
