#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "kit/combat/HitReceiver.h"

namespace game {

// A destructible wall of three loose pieces, on the wall's shootable object (a child of
// the barrier's root). As shots wear it down its pieces break off in stages, each with an
// effect and a push upward; emptied, it breaks up entirely, stops blocking and is gone
// 3 s later.
class BarrierDamageController : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr float kPush = 2000;          // upward, as an impulse
    static constexpr float kPieceSeconds = 4.0f;  // a loose piece falls this long, then goes
    static constexpr float kRemoveSeconds = 3.0f;

    float Health = 200.0f;
    std::vector<engine::Ref<engine::SceneObject>> ObjectsDestroy;
    engine::TemplateRef BreakEffect;
    engine::Ref<engine::SceneObject> EffectInitializePoints;

    void OnHit(const kit::HitRecord& hit) override;

    float remaining() const { return currentHealth; }

protected:
    void OnBegin() override;

private:
    void Break(std::size_t piece);
    engine::Routine WaitBreakEffect(engine::Ref<engine::SceneObject> piece, std::size_t point);
    void BreakUp();

    float currentHealth = 0;
};

}  // namespace game
