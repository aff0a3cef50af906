#include "game/level/LevelSupplies.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/profile/CashEvents.h"
#include "kit/character/CharacterHealth.h"
#include "kit/weapons/Gun.h"

namespace game {

// One supply: its count in the profile, its scene objects and what a unit does.
struct LevelSupplies::Supply {
    const char* offer;  // its offer panel's and its rewarded video's name
    const char* buy;    // its offer panel's buy button
    int startingCount;
    int (PlayerProfile::*count)() const;
    void (PlayerProfile::*setCount)(int);
    engine::Ref<engine::SceneObject> GameManager::*useButton;
    const char* useButtonName;
    engine::Ref<engine::Text> GameManager::*countText;
    engine::Ref<engine::SceneObject> GameManager::*watchVideoButton;
    const char* watchVideoName;
    engine::Ref<engine::SceneObject> GameManager::*offerPanel;
    const char* offerPanelName;
    const char* addedMessage;
    // What one unit does at once; none for grenades, which the character kit throws.
    bool (LevelSupplies::*effect)();
    // The ammunition grant closes its offer panel; the health and grenade grants leave
    // theirs as they are.
    bool grantClosesOffer;
};

const LevelSupplies::Supply (&LevelSupplies::Table())[3] {
    // Refreshed in this order: grenades, ammunition refills, health kits.
    static const Supply table[3] = {
        {"grenade", "grenadeBuy", 3, &PlayerProfile::Grenades, &PlayerProfile::SetGrenades, &GameManager::GrenadeBtn,
         "GrenadeBtn", &GameManager::GrenadeCountText, &GameManager::GrenadeRewarded, "GrenadeRewarded",
         &GameManager::GrenadeAddonPanel, "GrenadeAddonPanel", "Grenade Added", nullptr, false},
        {"ammo", "ammoBuy", 2, &PlayerProfile::AmmoRefill, &PlayerProfile::SetAmmoRefill, &GameManager::AmmoRefillBtn,
         "AmmoRefillBtn", &GameManager::AmmoRefillText, &GameManager::AmmoRefillRewarded, "AmmoRefillRewarded",
         &GameManager::AmmoAddonPanel, "AmmoAddonPanel", "Ammo Added", &LevelSupplies::AddAmmo, true},
        {"health", "healthBuy", 2, &PlayerProfile::HealthKits, &PlayerProfile::SetHealthKits, &GameManager::HealthKitBtn,
         "HealthKitBtn", &GameManager::HealthKitCountText, &GameManager::HealthRewarded, "HealthRewarded",
         &GameManager::HealthAddonPanel, "HealthAddonPanel", "Health Added", &LevelSupplies::RestoreHealth, false},
    };
    return table;
}

const LevelSupplies::Supply* LevelSupplies::Find(const std::string& name, const char* Supply::*key) {
    for (const Supply& supply : Table()) {
        if (name == supply.*key) return &supply;
    }
    return nullptr;
}

PlayerProfile LevelSupplies::profile() const { return PlayerProfile(level_.engine().settings()); }

// Up to the starting counts, never down: supplies bought with cash or won before are the
// player's to keep.
void LevelSupplies::TopUpToStartingCounts() {
    PlayerProfile counts = PlayerProfile::Together(level_.engine().settings());
    for (const Supply& supply : Table()) (counts.*supply.setCount)(std::max((counts.*supply.count)(), supply.startingCount));
    counts.Commit();
}

void LevelSupplies::Refresh() {
    for (const Supply& supply : Table()) RefreshOne(supply);
}

// A used-up supply offers a video instead of its button.
void LevelSupplies::RefreshOne(const Supply& supply) {
    PlayerProfile p = profile();
    const int count = (p.*supply.count)();
    const bool left = count > 0;
    if (!left) (p.*supply.setCount)(0);
    level_.Show(level_.*supply.watchVideoButton, supply.watchVideoName, !left);
    level_.Show(level_.*supply.useButton, supply.useButtonName, left);
    if (left) {
        if (engine::Text* text = (level_.*supply.countText).get()) text->text = std::to_string(count);
    }
}

void LevelSupplies::ShowOffer(const Supply& supply, bool shown) {
    level_.Show(level_.*supply.offerPanel, supply.offerPanelName, shown);
}

void LevelSupplies::OfferPanelAction(const std::string& name) {
    if (const Supply* supply = Find(name, &Supply::offer)) {
        level_.SetAim(false);
        ShowOffer(*supply, true);
    } else if (name == "ok") {
        level_.SetAim(true);
        for (const Supply& each : Table()) ShowOffer(each, false);
    } else if (const Supply* bought = Find(name, &Supply::buy)) {
        level_.SetAim(true);
        Buy(*bought);
    }
}

// A buy takes the price it shows, in one write with the supply it stores.
void LevelSupplies::Buy(const Supply& supply) {
    if (profile().TotalCash() < kBuyPrice) return;
    // Ammunition needs a gun in hand and a kit a character to heal: without one the offer
    // stays open rather than taking the player's purchase for nothing.
    if (supply.effect == &LevelSupplies::AddAmmo && !level_.playerGun()) {
        level_.log().Warning("GameManager: no gun in hand to take the ammunition; the offer stays open");
        return;
    }
    if (supply.effect == &LevelSupplies::RestoreHealth && !level_.playerHealth()) {
        level_.log().Warning("GameManager: no playing character to heal; the offer stays open");
        return;
    }
    ShowOffer(supply, false);
    if (RefusedAtFullHealth(supply)) return;
    level_.MessageShowWait(supply.addedMessage);
    PlayerProfile purchase = PlayerProfile::Together(level_.engine().settings());
    const std::int32_t before = purchase.TotalCash();
    purchase.AddCash(-kBuyPrice);
    const std::int32_t after = purchase.TotalCash();
    if (!supply.effect) (purchase.*supply.setCount)((purchase.*supply.count)() + 1);
    purchase.Commit();
    RecordPurchase(level_.engine(), std::int64_t{before} - after, supply.buy);
    if (supply.effect) (this->*supply.effect)();
    Refresh();
}

// Healing a character already at a kit's health would spend the kit (or the cash) for
// nothing: the HUD says so instead.
bool LevelSupplies::RefusedAtFullHealth(const Supply& supply) {
    if (supply.effect != &LevelSupplies::RestoreHealth) return false;
    const kit::CharacterHealth* health = level_.playerHealth();
    if (!health || health->health() < kRefilledHealth) return false;
    level_.MessageShowWait(kHealthFullMessage);
    return true;
}

void LevelSupplies::UseGrenade() { Use(Table()[0]); }
void LevelSupplies::UseAmmoRefill() { Use(Table()[1]); }
void LevelSupplies::UseHealthKit() { Use(Table()[2]); }

void LevelSupplies::Use(const Supply& supply) {
    // A refill or kit is spent only where it can act; a grenade is spent on every request.
    if (RefusedAtFullHealth(supply)) return;
    if (supply.effect && !(this->*supply.effect)()) return;
    PlayerProfile p = profile();
    (p.*supply.setCount)((p.*supply.count)() - 1);
    Refresh();
}

void LevelSupplies::GrantReward(const std::string& option) {
    TopUpToStartingCounts();
    level_.SetAim(true);
    if (option == "2x") {
        const std::int32_t before = profile().TotalCash();
        profile().AddCash(kDoubleRewardCash);
        RecordCredit(level_.engine(), std::int64_t{profile().TotalCash()} - before, "rewarded 2x");
        level_.Show(level_.rewardedBtn2X, "rewardedBtn2X", false);
    } else if (const Supply* supply = Find(option, &Supply::offer)) {
        Grant(*supply);
    }
}

void LevelSupplies::Grant(const Supply& supply) {
    PlayerProfile p = profile();
    (p.*supply.setCount)((p.*supply.count)() + 1);
    Refresh();
    if (supply.grantClosesOffer) ShowOffer(supply, false);
    level_.MessageShowWait(supply.addedMessage);
}

void LevelSupplies::Revive() {
    level_.SetAim(false);
    RestoreHealth();
    Refresh();
}

bool LevelSupplies::AddAmmo() {
    kit::Gun* gun = level_.playerGun();
    if (!gun) {
        level_.log().Warning("GameManager: the playing character holds no gun; no ammunition added");
        return false;
    }
    gun->reserve += kAmmoPerRefill;
    return true;
}

bool LevelSupplies::RestoreHealth() {
    kit::CharacterHealth* health = level_.playerHealth();
    if (!health) {
        level_.log().Warning("GameManager: no playing character with health; nothing healed");
        return false;
    }
    health->SetHealth(kRefilledHealth);
    return true;
}

}  // namespace game
