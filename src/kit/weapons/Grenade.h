#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"

namespace kit {

// The thrown body of a grenade: it flies under physics, and when its fuse runs out every
// object within its radius hears "OnHit" of type Explosion and loose bodies are blown away.
class Grenade : public engine::Behaviour {
public:
    float fuse = 3.0f;  // seconds from the throw (or from start, for a placed grenade)
    float radius = 5.0f;
    float damage = 100.0f;
    float force = 700.0f;
    float lift = 1.0f;
    float reactionDelay = 0.0f;
    engine::TemplateRef explosionEffect;

    // Sets the thrower (the hit's attacker) and the body's starting velocity.
    void Throw(engine::SceneObject& thrower, glm::vec3 velocity);
    // Explodes now; later calls do nothing.
    void Explode();
    bool exploded() const { return exploded_; }

protected:
    void OnBegin() override;

private:
    void HurtWhatIsInRange(glm::vec3 centre);
    void PushBodiesInRange(glm::vec3 centre);

    engine::Ref<engine::SceneObject> thrower_;
    bool exploded_ = false;
};

}  // namespace kit
