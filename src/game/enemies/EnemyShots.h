#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/scene/TemplateRef.h"

namespace engine {
class Behaviour;
class Engine;
class Transform;
}  // namespace engine

namespace game {

// The shooting steps that enemies share: a bullet from a muzzle, the muzzle flash and the
// burst.
class EnemyShots {
public:
    // The push a bullet leaves the muzzle with: the drone's, and every other shooter's.
    static constexpr float kDroneBulletForce = 600;
    static constexpr float kBulletForce = 400;
    static constexpr float kMuzzleFlashSeconds = 1.0f;

    // One bullet at the muzzle's position and rotation, pushed along the muzzle's forward
    // by `force` at once (an impulse, so its speed is force / mass). Null when the
    // template is missing.
    static engine::SceneObject* SpawnBullet(engine::Engine& engine, const engine::TemplateRef& bullet,
                                            const engine::Transform& muzzle, float force);

    // Shows the flash for a second of game time. A shooter starts one per shot as its own
    // routine, so a new flash may begin while an earlier one waits; each hides the flash
    // a second after its own start.
    static engine::Routine MuzzleFlash(engine::Ref<engine::SceneObject> flash);

    // A muzzle flash, then `count` bullets from the muzzle `spacing` seconds of game time
    // apart (none when `count` is zero or less). It runs to its end unless its shooter
    // goes: bursts may overlap. `bullet` is the shooter's own field, which lives as long
    // as the routine does.
    static engine::Routine FireBurst(engine::Behaviour& shooter, engine::Ref<engine::SceneObject> flash,
                                     const engine::TemplateRef& bullet, engine::Ref<engine::SceneObject> muzzle, int count,
                                     float spacing);
};

}  // namespace game
