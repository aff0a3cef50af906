/*
 * Subtracts a hit from health the caller owns and reports the killing one.
 */
#include "game/enemies/DamageRule.h"

namespace game {

bool DamageRule::Apply(float& health, bool& isDead, float damage) {
    if (isDead) return false;
    health -= damage;
    if (health > 0) return false;
    isDead = true;
    return true;
}

}  // namespace game
