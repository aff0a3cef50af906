#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/rendering/Material.h"
#include "engine/scene/TemplateRef.h"
#include "game/props/PlayerTarget.h"
#include "kit/combat/HitReceiver.h"

namespace engine {
class Animator;
class NavAgent;
class Renderer;
}  // namespace engine

namespace game {

class rotating;

// A rolling bomb on a navigation agent. It rolls toward a player within its attack
// distance; closer than 4 it stops and glows from its normal colour to its blast colour
// over the countdown, then commits: the blast effect appears and 1.8 s later everything
// within 5 is hit with the full damage. Stepping back to 4 or more (while still within
// the attack distance) calls the countdown off; shooting it before it commits leaves a
// dead body and no blast.
class SuicideBomberAI : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr float kCloseDistance = 4.0f;
    static constexpr float kFuseSeconds = 1.8f;
    static constexpr float kRadius = 5.0f;
    static constexpr float kShakeIntensity = 0.75f;
    static constexpr float kShakeSeconds = 1.0f;

    float Health = 50;
    float Damage = 40;
    float PlayerAttackDistance = 15;
    float BlastDelay = 2;
    engine::Color NormalColor{1, 0.35f, 0.1f, 1};
    engine::Color BlastColor{1, 0.95f, 0.8f, 1};
    engine::TemplateRef BlastEffect;
    engine::TemplateRef Deadbody;
    std::shared_ptr<engine::Material> thisMaterial;
    engine::Ref<engine::Renderer> thisRenderer;
    engine::Ref<rotating> BallRotater;
    engine::AudioClip FuseSound;  // when it braces to go off, on its own audio source

    void OnHit(const kit::HitRecord& hit) override;

    bool counting() const { return isDetected; }
    bool committed() const { return isBlast; }
    const engine::Material* look() const { return tempMat.get(); }

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    void Roll();
    void Brace();
    void Glow(engine::Color color);
    engine::Routine SuicideBlast();
    void Apply(engine::SceneObject& target, glm::vec3 position);
    void Die();

    PlayerTarget Target;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> ballAnimator;
    std::shared_ptr<engine::Material> tempMat;
    float playerDistance = 0;
    bool isDead = false;
    bool isDetected = false;
    bool isBlast = false;
};

}  // namespace game
