/*
 * Spawns bullets from the object pool and times flashes and bursts as routines that wait in game
 * time. FireBurst starts the flash as a separate routine on the shooter, so the bullets do not
 * wait for it.
 */
#include "game/enemies/EnemyShots.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/PhysicsBody.h"
#include "game/enemies/ShownWhile.h"

namespace game {

engine::SceneObject* EnemyShots::SpawnBullet(engine::Engine& engine, const engine::TemplateRef& bullet,
                                             const engine::Transform& muzzle, float force) {
    if (!bullet) return nullptr;
    engine::SceneObject* shot = engine.System<engine::ObjectPool>().Spawn(bullet.name, muzzle.position(), muzzle.rotation());
    if (!shot) return nullptr;
    if (auto* body = shot->Get<engine::PhysicsBody>()) body->ApplyImpulse(muzzle.forward() * force);
    return shot;
}

engine::Routine EnemyShots::MuzzleFlash(engine::Ref<engine::SceneObject> flash) {
    // Lives in the routine's own frame, so it lasts through the wait and is also destroyed if the
    // routine is dropped midway.
    const ShownWhile shown(std::move(flash));
    co_await engine::WaitSeconds(kMuzzleFlashSeconds);
}

engine::Routine EnemyShots::FireBurst(engine::Behaviour& shooter, engine::Ref<engine::SceneObject> flash,
                                      const engine::TemplateRef& bullet, engine::Ref<engine::SceneObject> muzzle, int count,
                                      float spacing) {
    shooter.StartRoutine(MuzzleFlash(flash));
    for (int i = 0; i < count; ++i) {
        // The muzzle is read again for each bullet, so a burst follows a turning gun and skips
        // shots once the muzzle is gone.
        if (muzzle) SpawnBullet(shooter.engine(), bullet, muzzle->transform(), kBulletForce);
        co_await engine::WaitSeconds(spacing);
    }
}

}  // namespace game
