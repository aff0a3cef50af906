#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kit {

class CharacterMotor;
class InputSource;
class Weapon;

// Turns the input of a source (keyboard and mouse, bot, script) into the motor's moves,
// and owns the character's list of weapons.
class CharacterInput : public engine::Behaviour {
public:
    std::vector<engine::Ref<Weapon>> weapons;

    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // Weapon number n (1-based) of the list: puts the current weapon away and takes that
    // one. 0, or a number past the list, puts the weapon away; a character without a list
    // ignores numbers of 1 and more.
    void SelectWeapon(int number);
    // On-screen buttons.
    void ThrowGrenade();
    void Reload();

    void OnFrame() override;

private:
    CharacterMotor* motor() const;

    std::shared_ptr<InputSource> source_;
};

}  // namespace kit
