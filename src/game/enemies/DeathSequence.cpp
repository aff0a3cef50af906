#include "game/enemies/DeathSequence.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "game/enemies/KillTally.h"
#include "game/level/GameManager.h"
#include "kit/combat/HitFeed.h"

namespace game {

namespace {

// The level controller that hears of kills, unless the level is over: a kill after the
// result is known must neither move the route on nor slow the results down.
GameManager* PlayingLevel() {
    GameManager* level = GameManager::instance.get();
    return level && !level->resultsStarted() ? level : nullptr;
}

}  // namespace

void DeathSequence::Run(engine::Component& enemy, const Steps& steps, const engine::TemplateRef& deadBody) {
    if (steps.countKill) CountKill(enemy.engine());
    if (steps.killEffect) KillEffect(enemy.engine());
    LeaveDeadBody(enemy, deadBody, steps.bodyTurnedAsEnemy);
    Remove(enemy);
}

void DeathSequence::CountKill(engine::Engine& engine) {
    GameManager* level = PlayingLevel();
    if (!level) return;
    ++KillTally::Of(engine).kills;
    level->CountDeadEnemies();
}

void DeathSequence::KillEffect(engine::Engine& engine) {
    GameManager* level = PlayingLevel();
    if (!level) return;
    ++KillTally::Of(engine).killEffects;
    level->EnemyKillEffect();
}

void DeathSequence::LeaveDeadBody(engine::Component& enemy, const engine::TemplateRef& deadBody, bool turnedAsEnemy) {
    if (!deadBody) return;
    engine::ObjectPool& pool = enemy.engine().System<engine::ObjectPool>();
    const engine::Transform& t = enemy.transform();
    if (turnedAsEnemy) {
        pool.Spawn(deadBody.name, t.position(), t.rotation());
    } else {
        pool.SpawnAsBuilt(deadBody.name, t.position());
    }
}

void DeathSequence::Remove(engine::Component& enemy) {
    // The HUD marks the player's killing hit: the death comes while that hit is handled.
    kit::HitFeed::Of(enemy.engine()).ReportDeath();
    enemy.engine().Destroy(enemy.object());
}

}  // namespace game
