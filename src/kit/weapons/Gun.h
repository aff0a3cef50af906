#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/TemplateRef.h"
#include "kit/combat/AimRay.h"
#include "kit/combat/HitRecord.h"

namespace engine {
class SceneObject;
struct RayHit;
}  // namespace engine

namespace kit {

// A hitscan gun on a weapon's right-hand item: every round goes straight along the aim
// ray, and what it strikes hears "OnHit". Rounds come from the clip; a reload refills the
// clip from the reserve.
class Gun : public engine::Behaviour {
public:
    float damage = 10.0f;   // per round
    float fireRate = 8.0f;  // rounds per second
    std::int32_t clipSize = 30;
    std::int32_t clip = 30;     // rounds loaded
    std::int32_t reserve = 90;  // rounds carried besides the clip
    float reloadTime = 1.5f;    // seconds
    float range = 100.0f;
    HitType hitType = HitType::Rifle;
    float reactionDelay = 0.5f;   // spacing of the reactions its hits cause
    bool autoReload = true;       // an empty clip starts a reload on the next pull
    engine::AudioClip fireSound;  // on the item's audio source
    engine::AudioClip reloadSound;
    engine::AudioClip emptySound;                         // a pull with nothing left to fire or load
    engine::TemplateRef impactEffect;                     // where a round strikes, facing out of the surface
    engine::Color tracerColor{1.0f, 0.86f, 0.55f, 0.8f};  // the streak of a round; clear for none
    engine::SceneEvent onFire;                            // muzzle flash
    engine::SceneEvent onReload;

    // One pull of the trigger: fires a round when the gun is ready and loaded. `shooter`
    // is the character's root: its own colliders never stop its rounds.
    bool Fire(const AimRay& ray, engine::SceneObject* shooter);
    void Reload();
    bool isReloading() const { return reloading_; }
    bool CanFire() const;
    std::int32_t shotsFired() const { return shotsFired_; }

protected:
    void OnDeactivate() override;

private:
    engine::Routine ReloadRoutine();
    void Hitscan(const AimRay& ray, engine::SceneObject* shooter);
    void ShowShot(glm::vec3 end, const engine::RayHit* hit);
    void ClickEmpty();

    bool reloading_ = false;
    double nextShotTime_ = 0;
    double nextEmptyClick_ = 0;
    std::int32_t shotsFired_ = 0;
};

}  // namespace kit
