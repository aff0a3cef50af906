/*
 * Reads the input source once a frame and hands its state to the motor on the same object; a frame
 * without either does nothing. The weapon choice goes first and firing last, so a shot is asked
 * for after that frame's weapon, aim and move are set.
 */
#include "kit/character/CharacterInput.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "kit/character/CharacterMotor.h"
#include "kit/character/InputSource.h"
#include "kit/weapons/Weapon.h"

namespace kit {

void CharacterInput::SelectWeapon(int number) {
    CharacterMotor* m = motor();
    if (!m) return;
    if (number < 0) {
        log().Warning(object().path() + ": no weapon number " + std::to_string(number));
        return;
    }
    // Without a list, 1 and above leave the held weapon alone, but 0 still puts it away.
    if (weapons.empty() && number >= 1) return;
    // Negative numbers have already returned, so the cast cannot wrap. With two weapons, 2 takes
    // the second and 3 puts the weapon away.
    if (number == 0 || static_cast<std::size_t>(number) > weapons.size()) {
        m->PutWeaponAway();
        return;
    }
    Weapon* chosen = weapons[static_cast<std::size_t>(number - 1)].get();
    if (!chosen) {
        // An entry whose weapon is gone holds nothing to take.
        m->PutWeaponAway();
        return;
    }
    m->TakeWeapon(*chosen);
}

void CharacterInput::ThrowGrenade() {
    if (CharacterMotor* m = motor()) m->RequestGrenade();
}

void CharacterInput::Reload() {
    if (CharacterMotor* m = motor()) m->Reload();
}

void CharacterInput::OnFrame() {
    CharacterMotor* m = motor();
    if (!source_ || !m) return;
    const InputState state = source_->Read(*m);
    // A negative number means no choice this frame; passed on, it would log a warning.
    if (state.weaponNumber >= 0) SelectWeapon(state.weaponNumber);
    m->SetAiming(state.aim);
    m->SetBlocking(state.block);
    m->AddLook(state.look);
    m->SetAimPoint(state.aimAt);
    m->Move(m->viewHeading() * glm::vec3(state.move.x, 0, state.move.y));
    if (state.reload) m->Reload();
    if (state.grenade) m->RequestGrenade();
    if (state.fire) m->Fire();
}

CharacterMotor* CharacterInput::motor() const { return Get<CharacterMotor>(); }

}  // namespace kit

SC_REGISTER_COMPONENT(kit::CharacterInput, "CharacterInput") {
    SC_FIELD(weapons);
    SC_METHOD(SelectWeapon);
    SC_METHOD(ThrowGrenade);
    SC_METHOD(Reload);
}
