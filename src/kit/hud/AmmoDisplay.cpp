/*
 * Reads the held gun's counts from the motor on each UI draw and writes them to the text and the
 * gauge, so a weapon switch shows without any notice.
 */
#include "kit/hud/AmmoDisplay.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Gun.h"

namespace kit {

std::string AmmoDisplay::Format(const Gun* gun) {
    if (!gun) return "";
    return std::to_string(gun->clip) + "/" + std::to_string(gun->reserve);
}

void AmmoDisplay::OnDrawUi() {
    const Gun* gun = motor ? motor->rightHandGun() : nullptr;
    if (engine::Text* text = ammoText ? ammoText.get() : Get<engine::Text>()) text->text = Format(gun);
    if (clipFill) {
        // A clip size of zero or less cannot give a share, so the gauge then reads empty; 12 of 30
        // rounds gives 0.4.
        const bool gauged = gun && gun->clipSize > 0;
        clipFill->SetFillAmount(gauged ? static_cast<float>(gun->clip) / static_cast<float>(gun->clipSize) : 0.0f);
    }
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::AmmoDisplay, "AmmoDisplay") {
    SC_FIELD(motor);
    SC_FIELD(ammoText);
    SC_FIELD(clipFill);
}
