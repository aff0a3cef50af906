/*
 * Compares the stat bars stored in the menu scene with the guns and characters of the gameplay
 * scene. CheckShop builds each scene in its own engine, finds the panels and the game manager, and
 * hands them to CheckGuns and CheckCharacters. These turn each real value into an expected bar
 * through Bars, which appends mismatches to the one list CheckShop returns. Whatever cannot be
 * loaded or found is skipped without a problem.
 */
#include "app/ShopChecks.h"

#include "app/SceneAlone.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/scene/ContentLibrary.h"
#include "game/level/GameManager.h"
#include "game/menu/GunSelectionController.h"
#include "game/menu/PlayerSelectionController.h"
#include "kit/character/CharacterHealth.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace app {

namespace {

constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kGameplayScene = "GameplayChapter01";

// The tops of the scales: the best of each stat fills its bar.
constexpr double kFullRange = 150;     // metres
constexpr double kFullDps = 400;       // damage a second
constexpr double kFullRate = 15;       // rounds a second
constexpr double kFullClip = 100;      // rounds
constexpr double kFullHealth = 400;    // what a health kit restores
constexpr double kFullArmour = 0.3;    // share of damage shrugged off
constexpr double kFullSpeed = 6;       // m/s
constexpr double kFullAimSpeed = 3.5;  // m/s

// Holds a reference to the caller's list, so that list must outlive it; findings appear there in
// the order of the checks.
class Bars {
public:
    Bars(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    // The index is that of the item sold, and a panel list too short to reach it is a problem in
    // itself. Bars beyond the last item are not looked at.
    void Check(const std::string& panel, const char* bar, const std::vector<float>& shown, std::size_t index, double value,
               double full, const std::string& what) {
        const std::string place = fmt::format("{}.{}[{}]", panel, bar, index);
        const int expected = StatBar(value, full);
        if (index >= shown.size()) {
            problems_.push_back(fmt::format("{}: {}: expected {} ({}), found none", file_, place, expected, what));
        } else if (std::abs(shown[index] - static_cast<float>(expected)) > 1.0f) {
            problems_.push_back(fmt::format("{}: {}: expected {} ({}), found {}", file_, place, expected, what, shown[index]));
        }
    }

private:
    std::string file_;
    std::vector<std::string>& problems_;
};

// An item with no name in the panel shows as its zero-based index, such as "#2", so a short name
// list cannot stop the check.
std::string Name(const std::vector<std::string>& names, std::size_t index) {
    return index < names.size() ? names[index] : fmt::format("#{}", index);
}

// Weapons and panel lists are matched by position. A null weapon or one without a gun is skipped
// but keeps its index, so the guns after it still meet their own bars.
void CheckGuns(const game::GunSelectionController& panel, const kit::CharacterInput& character, Bars& bars) {
    for (std::size_t i = 0; i < character.weapons.size(); ++i) {
        const kit::Weapon* weapon = character.weapons[i].get();
        const kit::Gun* gun = weapon ? weapon->gun() : nullptr;
        if (!gun) continue;
        const std::string name = Name(panel.GunsName, i);
        // 20 damage at 10 rounds a second gives 200, half of the 400 scale, so a bar of 50.
        const double dps = gun->damage * gun->fireRate;
        const std::string panelName = "GunSelectionController";
        bars.Check(panelName, "Range", panel.Range, i, gun->range, kFullRange, fmt::format("{}'s {} m range", name, gun->range));
        bars.Check(panelName, "Damage", panel.Damage, i, dps, kFullDps, fmt::format("{}'s {:g} damage a second", name, dps));
        bars.Check(panelName, "FireRate", panel.FireRate, i, gun->fireRate, kFullRate,
                   fmt::format("{}'s {:g} rounds a second", name, gun->fireRate));
        bars.Check(panelName, "Scope", panel.Scope, i, gun->clipSize, kFullClip,
                   fmt::format("{}'s clip of {}", name, gun->clipSize));
    }
}

// A player that is null, or lacks health or a motor, is skipped whole, and later players keep
// their positions.
void CheckCharacters(const game::PlayerSelectionController& panel, const game::GameManager& manager, Bars& bars) {
    for (std::size_t i = 0; i < manager.Players.size(); ++i) {
        const engine::SceneObject* player = manager.Players[i].get();
        const auto* health = player ? player->Get<kit::CharacterHealth>() : nullptr;
        const auto* motor = player ? player->Get<kit::CharacterMotor>() : nullptr;
        if (!health || !motor) continue;
        const std::string name = Name(panel.PlayersName, i);
        const std::string panelName = "PlayerSelectionController";
        bars.Check(panelName, "Range", panel.Range, i, health->maxHealth, kFullHealth,
                   fmt::format("{}'s {:g} health", name, health->maxHealth));
        // The multiplier is the share of damage taken, so it is turned round first: 0.85 leaves
        // 0.15 shrugged off, half of the 0.3 scale, a bar of 50. A multiplier above 1 goes
        // negative and clamps to 0.
        bars.Check(panelName, "Damage", panel.Damage, i, 1.0 - health->damageMultiplier, kFullArmour,
                   fmt::format("{} takes {:g} of the damage", name, health->damageMultiplier));
        bars.Check(panelName, "FireRate", panel.FireRate, i, motor->moveSpeed, kFullSpeed,
                   fmt::format("{} walks {:g} m/s", name, motor->moveSpeed));
        bars.Check(panelName, "Scope", panel.Scope, i, motor->aimMoveSpeed, kFullAimSpeed,
                   fmt::format("{} walks {:g} m/s aiming", name, motor->aimMoveSpeed));
    }
}

}  // namespace

// Clamps before scaling, so 200 on a scale of 150 still gives 100. Halves round away from zero: 50
// of 400 is 12.5 and gives 13. The top must not be zero.
int StatBar(double value, double full) { return static_cast<int>(std::lround(std::clamp(value / full, 0.0, 1.0) * 100)); }

std::vector<std::string> CheckShop(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    auto media = std::make_shared<engine::MediaCatalogs>();
    if (!engine::UseMediaContent(*media, contentDir).empty()) return problems;  // validate reports the clip list
    const engine::ContentLibrary library(contentDir, media);
    if (!library.HasScene(kMenuScene) || !library.HasScene(kGameplayScene)) return problems;
    const auto menu = BuildSceneAlone(library, media, kMenuScene, nullptr);  // validate reports a file that does not read
    // Both engines stay alive until the return, since the panels, manager and character found
    // below are pointers into them.
    const auto gameplay = BuildSceneAlone(library, media, kGameplayScene, nullptr);
    if (!menu || !gameplay) return problems;
    const auto* manager = gameplay->FindFirst<game::GameManager>(true);
    if (!manager) return problems;
    // Problems name the menu scene's file, because the bars are stored there and the gameplay
    // values are taken as the truth.
    Bars bars((contentDir / "scenes" / (std::string(kMenuScene) + ".json")).string(), problems);
    // Guns are measured on the first player alone. Without one, or without its input component,
    // the gun check is left out while the characters are still checked.
    const auto* firstCharacter =
        manager->Players.empty() || !manager->Players.front() ? nullptr : manager->Players.front()->Get<kit::CharacterInput>();
    if (const auto* guns = menu->FindFirst<game::GunSelectionController>(true); guns && firstCharacter)
        CheckGuns(*guns, *firstCharacter, bars);
    if (const auto* characters = menu->FindFirst<game::PlayerSelectionController>(true))
        CheckCharacters(*characters, *manager, bars);
    return problems;
}

}  // namespace app
