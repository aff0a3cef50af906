#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace kit {

class CharacterMotor;
class Gun;

// Shows the rounds of the gun that its motor holds: "clip/reserve", with an optional
// clip gauge. Blank while the character holds no gun.
class AmmoDisplay : public engine::Behaviour {
public:
    engine::Ref<CharacterMotor> motor;
    engine::Ref<engine::Text> ammoText;  // the text on this object when empty
    engine::Ref<engine::Image> clipFill;

    static std::string Format(const Gun* gun);

    void OnDrawUi() override;
};

}  // namespace kit
