/*
 * Switches off every model in Guns, then switches on the one at the index stored in the profile.
 */
#include "game/level/SelectedGunShow.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void SelectedGunShow::OnActivate() {
    for (const auto& gun : Guns) {
        if (gun) gun->Activate(false);
    }
    const int selected = PlayerProfile(settings()).SelectedGun();
    // An index outside Guns or an empty slot leaves no model shown and logs an error.
    if (selected < 0 || static_cast<std::size_t>(selected) >= Guns.size() || !Guns[static_cast<std::size_t>(selected)]) {
        log().Error(object().path() + ": no gun model " + std::to_string(selected) + " in Guns");
        return;
    }
    Guns[static_cast<std::size_t>(selected)]->Activate(true);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::SelectedGunShow, "SelectedGunShow") { SC_FIELD(Guns); }
