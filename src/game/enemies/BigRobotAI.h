#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "game/props/PlayerTarget.h"
#include "game/enemies/WaypointPatrol.h"
#include "kit/combat/HitReceiver.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace game {

// The big walking robot. It patrols its waypoints; a player within its detection distance
// makes it stop, face the player and fire one volley from every muzzle 2.5 s into a 5 s
// stand. Once hit it also chases a player out of range. Its two gun parts can be shot
// off; with both gone it never stands to shoot again. It dies into a dead body that
// blows apart.
class BigRobotAI : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr float kWaypointReach = 1.0f;
    static constexpr float kVolleyAt = 2.5f;  // seconds into a stand
    static constexpr float kStandSeconds = 5.0f;

    float Health = 300;
    engine::Ref<engine::SceneObject> Waypoints;
    std::vector<engine::Ref<engine::SceneObject>> Guns;
    std::vector<engine::Ref<engine::SceneObject>> BulletInitailizePoints;
    std::vector<engine::Ref<engine::SceneObject>> GunMuzzles;
    engine::TemplateRef BulletPrefab;
    engine::TemplateRef Deadbody;
    float PlayerDetectDistance = 15.0f;
    bool canShoot = true;
    std::int32_t GunsDestroyedCount = 0;

    void OnHit(const kit::HitRecord& hit) override;

    bool dead() const { return isDead; }
    bool standing() const { return isStop; }
    bool attacked() const { return Attack; }
    int currentWaypoint() const { return patrol.currentWP; }

protected:
    void OnBegin() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void AimGuns();
    void Chase();
    void GoOnPatrol();
    engine::Routine WaitAndShoot();
    void Fire();
    void StandDown();
    void Dead();

    PlayerTarget Target;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    WaypointPatrol patrol;
    float playerDistance = 0;
    bool isStop = false;
    bool isDead = false;
    bool Attack = false;
};

}  // namespace game
