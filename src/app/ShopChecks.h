#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The shop tells the truth: each stat bar of the gun and character panels is the real
// value of what it sells, on a fixed scale. Guns (the first gameplay scene's first
// character's weapons, in panel order): RANGE is range / 150 m, DAMAGE/S is damage per
// second / 400, FIRE RATE is rounds a second / 15 and CLIP (the `Scope` bar) is rounds / 100.
// Characters (that scene's `Players`): HEALTH is maximum health / 400, ARMOUR is the damage
// it shrugs off / 30%, SPEED is walking speed / 6 m/s and AIM SPEED (the `Scope` bar) is
// walking speed while aiming / 3.5 m/s. Each bar is 0 to 100; a problem reads
// "FILE: PLACE: expected N (what it is), found M".
std::vector<std::string> CheckShop(const std::filesystem::path& contentDir);

// The bar (0 to 100) a value shows on a scale whose top is `full`.
int StatBar(double value, double full);

}  // namespace app
