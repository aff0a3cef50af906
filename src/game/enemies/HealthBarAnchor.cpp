/*
 * Gives the health bars one way to read several kinds of enemy. Activation looks for an enemy
 * component on the same object, stores a function that reads its current health, takes the first
 * reading as the full mark and only then joins the live set; deactivation leaves it. An object
 * with no such component logs a warning and does not join.
 */
#include "game/enemies/HealthBarAnchor.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/enemies/BigRobotAI.h"
#include "game/enemies/DroneAI.h"
#include "game/enemies/GunController.h"
#include "game/enemies/InvisibleEnemyAI.h"
#include "game/enemies/SuicideBomberAI.h"
#include "kit/LiveSet.h"
#include "kit/character/CharacterHealth.h"

namespace game {

namespace {

// The health of whichever kind of enemy this object is.
template <typename Enemy>
bool ReadsFrom(const engine::SceneObject& object, std::function<float()>& read) {
    Enemy* enemy = object.Get<Enemy>();
    if (!enemy) return false;
    // Captured as a Ref, so a reader that outlives its enemy returns 0.
    const engine::Ref<Enemy> ref(*enemy);
    read = [ref] { return ref ? ref->Health : 0.0f; };
    return true;
}

}  // namespace

glm::vec3 HealthBarAnchor::point() const { return transform().position() + glm::vec3(0, height, 0); }

void HealthBarAnchor::OnActivate() {
    read_ = nullptr;
    const engine::SceneObject& o = object();
    // The first kind found wins; the character's health is tried only when none matches.
    if (!(ReadsFrom<DroneAI>(o, read_) || ReadsFrom<BigRobotAI>(o, read_) || ReadsFrom<SuicideBomberAI>(o, read_) ||
          ReadsFrom<InvisibleEnemyAI>(o, read_) || ReadsFrom<GunController>(o, read_))) {
        if (kit::CharacterHealth* character = o.Get<kit::CharacterHealth>()) {
            const engine::Ref<kit::CharacterHealth> ref(*character);
            read_ = [ref] { return ref ? ref->health() : 0.0f; };
        }
    }
    if (!read_) {
        log().Warning(o.path() + ": HealthBarAnchor on an object that is no enemy");
        return;
    }
    // Taken anew at each activation: an enemy that comes back with 40 of 100 counts 40 as full.
    start_ = read_();
    kit::LiveSet<HealthBarAnchor>::Of(engine()).Add(*this);
}

void HealthBarAnchor::OnDeactivate() {
    if (auto* set = engine().FindSystem<kit::LiveSet<HealthBarAnchor>>()) set->Remove(*this);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::HealthBarAnchor, "HealthBarAnchor") { SC_FIELD(height).Unit("m"); }
