#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "game/props/PlayerTarget.h"
#include "game/enemies/WaypointPatrol.h"
#include "kit/combat/HitReceiver.h"

namespace engine {
class NavAgent;
}

namespace game {

class RangeDetectorController;

// A drone on a navigation agent. While the scene's alarm is off it patrols its waypoints;
// once the player is detected (by any detector, or by a hit on any drone) it closes in,
// aims its guns and fires single shots at random intervals, standing still inside its
// attack distance.
class DroneAI : public engine::Behaviour, public kit::HitReceiver {
public:
    float Health = 100;
    float NextWaypointDistance = 5.0f;
    engine::Ref<engine::SceneObject> Waypoints;
    engine::Ref<engine::SceneObject> Guns;
    engine::Ref<engine::SceneObject> BulletInitailizePoints;
    engine::Ref<engine::SceneObject> GunMuzzles;
    engine::TemplateRef BulletPrefab;
    float PlayerAttackDistance = 8.0f;
    engine::Ref<RangeDetectorController> RangeController;
    engine::TemplateRef Deadbody;
    float BulletWait = 2.0f;

    void OnHit(const kit::HitRecord& hit) override;

    bool dead() const { return isDead; }
    int currentWaypoint() const { return patrol.currentWP; }
    float nextShotTime() const { return ShootWait; }

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    void Attack();
    void Patrol();
    void WaitAndShoot();
    void Fire();
    void Die();
    float NextShotWait();

    PlayerTarget Target;
    engine::Ref<engine::NavAgent> agent;
    WaypointPatrol patrol;
    float playerDistance = 0;
    float ShootWait = 0;
    bool isDead = false;
};

}  // namespace game
