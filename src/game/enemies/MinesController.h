#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"
#include "kit/combat/HitReceiver.h"

namespace game {

// A mine: the player walking into its trigger sets it off, hurting the player alone
// within 3; shot down, it breaks up without going off.
class MinesController : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr float kRadius = 3.0f;
    static constexpr float kShakeIntensity = 0.5f;
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kReactionDelay = 10.0f;

    float Health = 20;
    float Damage = 30;
    engine::TemplateRef DestroyEffect;

    void OnHit(const kit::HitRecord& hit) override;
    void Die();

    bool spent() const { return spent_; }

protected:
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void SuicideBlast();
    void Apply(engine::SceneObject& target, glm::vec3 position);

    // It goes once: two player colliders entering in one step, or a shot in the frame it
    // went off, find it spent.
    bool spent_ = false;
};

}  // namespace game
