#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "kit/combat/HitReceiver.h"

namespace game {

class BigRobotAI;

// A big robot's destructible gun part, on its own object and collider. Shot down it
// counts toward its robot's destroyed guns, stops being a target, bursts and goes dark.
// A part not tagged "Enemy" just stops taking hits when its health is gone.
class CustomDamageController : public engine::Behaviour, public kit::HitReceiver {
public:
    float Health = 60;
    engine::Ref<BigRobotAI> ParentRobot;
    engine::TemplateRef DestroyEffect;

    void OnHit(const kit::HitRecord& hit) override;
    bool dead() const { return isDead; }

private:
    void BreakOff();

    bool isDead = false;
};

}  // namespace game
