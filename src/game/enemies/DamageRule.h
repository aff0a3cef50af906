#pragma once

namespace game {

// How every enemy takes a hit: it loses exactly the hit's damage, with no armour and no
// scaling. The hit that takes its health to zero or below marks it dead before anything
// else runs, so a second killing hit in the same frame (the object goes only at the end
// of the frame) finds it dead and changes nothing.
class DamageRule {
public:
    // True when this hit killed: the caller runs its death sequence.
    static bool Apply(float& health, bool& isDead, float damage);
};

}  // namespace game
