#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "game/props/PlayerTarget.h"
#include "kit/combat/HitReceiver.h"

namespace game {

// A gun turret: turns to the player and fires bursts with a random vertical spread every
// 3 to 5 s. Under a central controller it fires only while the controller releases it
// (the first burst 1 or 2 s after); on its own, while the player is within 10.
class GunController : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr float kOwnRange = 10.0f;

    bool isCentrallyControlled = true;
    float Health = 80;
    engine::TemplateRef BulletPrefab;
    engine::Ref<engine::SceneObject> MuzzleOut;
    engine::Ref<engine::SceneObject> BulletOutPosition;
    std::int32_t Burst = 3;
    float NextBulletWait = 0.15f;
    float RandomBullet = 1.5f;
    engine::TemplateRef Deadbody;

    void OnHit(const kit::HitRecord& hit) override;
    // Its kill effect, its dead body, its removal; once, however often it is asked.
    void Die();

    bool dead() const { return isDead; }
    float nextBurstTime() const { return bulletWait; }

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    bool Released();
    float WholeSeconds(int from, int to);

    PlayerTarget Target;
    float bulletWait = 0;
    bool isDead = false;
    bool deathRun = false;
};

}  // namespace game
