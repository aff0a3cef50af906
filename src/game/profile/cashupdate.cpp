/*
 * Puts the profile's cash total into a text label, read afresh each frame, so code that changes
 * the balance need not notify it.
 */
#include "game/profile/cashupdate.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void cashupdate::OnFrame() {
    if (TotalCurrencytext) TotalCurrencytext->text = std::to_string(PlayerProfile(settings()).TotalCash());
}

SC_REGISTER_COMPONENT(cashupdate, "cashupdate") { SC_FIELD(TotalCurrencytext); }

}  // namespace game
