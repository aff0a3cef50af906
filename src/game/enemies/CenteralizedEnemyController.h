#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "game/props/PlayerTarget.h"
#include "kit/combat/HitReceiver.h"

namespace engine {
class Image;
}

namespace game {

class GunController;

// The destructible core of a set of turrets: while the player is within its detection
// range every centrally controlled turret of the scene may fire; its health shows on a
// bar; when it is destroyed its turrets go with it.
class CenteralizedEnemyController : public engine::Behaviour, public kit::HitReceiver {
public:
    static constexpr engine::Color kHealthy{0, 1, 0, 1};
    static constexpr engine::Color kHurt{1, 0.9215686f, 0.0156863f, 1};
    static constexpr engine::Color kCritical{1, 0, 0, 1};
    static constexpr float kShakeIntensity = 0.5f;
    static constexpr float kShakeSeconds = 1.0f;

    engine::Ref<engine::Image> HealthBar;
    float Health = 300;
    float PlayerDetectionRange = 20;
    engine::TemplateRef Deadbody;
    std::vector<engine::Ref<GunController>> Guns;

    void OnHit(const kit::HitRecord& hit) override;

    // The colour the bar shows at a fill amount.
    static engine::Color BarColor(float fill);
    bool dead() const { return isDead; }

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    void ShowHealth();
    void Die();

    PlayerTarget Target;
    float distance = 0;
    float totalHealth = 0;
    bool isDead = false;
};

}  // namespace game
