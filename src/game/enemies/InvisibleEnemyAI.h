#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "game/props/PlayerTarget.h"
#include "kit/combat/HitReceiver.h"

namespace game {

// A soldier that never walks: the first time the player comes within its range it starts
// a cycle of standing visible and firing bursts (1 to 2 s of real time), dissolving
// (0.75 s), jumping unseen to one of its appearance points (2 to 3 s) and appearing there
// again (0.75 s). It aims and fires only while visible and the player is in range; hits
// reach it in every phase.
class InvisibleEnemyAI : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr float kFadeSeconds = 0.75f;
    static constexpr const char* kDissolveParameter = "Disapper";

    engine::Ref<engine::SceneObject> EnemyVisiblePoints;
    engine::TemplateRef BulletPrefab;
    engine::Ref<engine::SceneObject> MuzzleOut;
    engine::Ref<engine::SceneObject> VisibleAnimatorObj;
    engine::Ref<engine::SceneObject> MainOBJ;
    engine::Ref<engine::SceneObject> BulletOutPosition;
    std::int32_t Burst = 3;
    float PlayerDetectionRange = 5.0f;
    float Health = 100;
    float NextBulletWait = 0.2f;
    engine::TemplateRef Deadbody;

    void OnHit(const kit::HitRecord& hit) override;
    void Die();

    bool invisible() const { return Invisible; }
    bool triggered() const { return isTriggered; }
    bool dead() const { return isDead; }
    float nextBurstTime() const { return bulletWait; }

protected:
    void OnBegin() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    engine::Routine InvisibleWait();
    engine::Routine VisibleWait();
    void FaceThePlayer();
    void Dissolve(bool vanishing);
    void ShowPlainModel();
    void JumpToAPoint();
    float NextBurstWait();

    PlayerTarget Target;
    float bulletWait = 0;
    float distance = 0;
    bool isDead = false;
    bool Invisible = false;
    bool isTriggered = false;
    bool deathRun = false;
};

}  // namespace game
