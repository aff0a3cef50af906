/*
 * Finds a weapon's gun and switches its items on or off, where either hand may be empty.
 */
#include "kit/weapons/Weapon.h"

#include "engine/scene/ComponentRegistration.h"
#include "kit/weapons/Gun.h"

namespace kit {

// Looked up on each call, so a changed item counts at once.
Gun* Weapon::gun() const { return rightHandItem ? rightHandItem->Get<Gun>() : nullptr; }

void Weapon::SetHeld(bool held) {
    if (rightHandItem) rightHandItem->Activate(held);
    if (leftHandItem) leftHandItem->Activate(held);
}

}  // namespace kit

SC_REGISTER_COMPONENT(kit::Weapon, "Weapon") {
    SC_FIELD(rightHandItem);
    SC_FIELD(leftHandItem);
}
