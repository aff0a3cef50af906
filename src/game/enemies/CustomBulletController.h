#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

namespace game {

// The enemy bullet. It flies as a projectile from the push its shooter gave it; on its
// first contact with anything it leaves its hit effect, hits what it struck and is gone.
// A character of the kit (the player) takes the hit and then the bullet's damage once
// more, dealt to its health directly. A bullet that strikes nothing ends after
// `Lifetime`, so a missed shot does not fly for ever.
class CustomBulletController : public engine::Behaviour {
public:
    engine::TemplateRef HitEffect;
    float Damage = 0;
    float Lifetime = 10.0f;  // seconds of game time

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnContact(const engine::Contact& contact) override;

private:
    void Strike(engine::SceneObject& struck, glm::vec3 point);
    void End();

    bool spent_ = false;
    std::uint32_t flight_ = 0;  // each flight of a reused bullet has its own number
};

}  // namespace game
