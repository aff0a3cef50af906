#pragma once

#include "engine/scene/TemplateRef.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace game {

// What an enemy's death does, in this order: count the kill toward the level's quota,
// start the kill slow-motion, leave the dead body where the enemy was, remove the enemy.
// Each enemy says which steps it has.
class DeathSequence {
public:
    struct Steps {
        bool countKill = true;
        bool killEffect = true;
        // The dead body turned as the enemy was; otherwise as its template is.
        bool bodyTurnedAsEnemy = true;
    };

    static void Run(engine::Component& enemy, const Steps& steps, const engine::TemplateRef& deadBody);

    // The steps one by one, for deaths that do more in between. Reports go to the running
    // level controller; with none, or once the level has its result, they do nothing.
    static void CountKill(engine::Engine& engine);
    static void KillEffect(engine::Engine& engine);
    static void LeaveDeadBody(engine::Component& enemy, const engine::TemplateRef& deadBody, bool turnedAsEnemy = true);
    static void Remove(engine::Component& enemy);
};

}  // namespace game
