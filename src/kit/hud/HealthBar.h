#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace kit {

class CharacterHealth;

// Fills with the health of its target object's character, as the health tells it. The
// target may change at any time (the level picks the character at start-up).
class HealthBar : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Image> fill;  // the image on this object when empty
    engine::Ref<engine::Text> healthText;

    void OnLateFrame() override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void BindToTarget();
    void Unbind();
    void Show(float health);

    engine::Ref<engine::SceneObject> boundTarget_;
    engine::Ref<CharacterHealth> bound_;
    engine::Subscription listening_;
};

}  // namespace kit
