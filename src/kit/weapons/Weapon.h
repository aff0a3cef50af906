#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace kit {

class Gun;

// One entry of a character's weapon list: the items it puts into the character's hands.
// The items stay inactive while the weapon is put away.
class Weapon : public engine::Component {
public:
    engine::Ref<engine::SceneObject> rightHandItem;
    engine::Ref<engine::SceneObject> leftHandItem;

    // The gun carried by the right-hand item, or null for a weapon without one.
    Gun* gun() const;
    // Shows or hides the weapon's items in the character's hands.
    void SetHeld(bool held);
};

}  // namespace kit
