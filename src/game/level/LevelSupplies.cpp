#include "game/level/LevelSupplies.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/level/LevelContext.h"
#include "game/profile/CashEvents.h"
#include "kit/character/CharacterHealth.h"
#include "kit/weapons/Gun.h"

namespace game {

// Refreshed in this order: grenades, ammunition refills, health kits.
constinit const LevelSupplies::Kind LevelSupplies::kGrenades{
    .name = "grenade",
    .buyAction = "grenadeBuy",
    .startingCount = 3,
    .count = &PlayerProfile::Grenades,
    .setCount = &PlayerProfile::SetGrenades,
    .addedMessage = "Grenade Added",
    .effect = Effect::Thrown,
    .grantClosesOffer = false,
    .useButtonField = "GrenadeBtn",
    .countTextField = "GrenadeCountText",
    .watchVideoField = "GrenadeRewarded",
    .offerPanelField = "GrenadeAddonPanel",
};

constinit const LevelSupplies::Kind LevelSupplies::kAmmoRefills{
    .name = "ammo",
    .buyAction = "ammoBuy",
    .startingCount = 2,
    .count = &PlayerProfile::AmmoRefill,
    .setCount = &PlayerProfile::SetAmmoRefill,
    .addedMessage = "Ammo Added",
    .effect = Effect::AddAmmo,
    .grantClosesOffer = true,
    .useButtonField = "AmmoRefillBtn",
    .countTextField = "AmmoRefillText",
    .watchVideoField = "AmmoRefillRewarded",
    .offerPanelField = "AmmoAddonPanel",
};

constinit const LevelSupplies::Kind LevelSupplies::kHealthKits{
    .name = "health",
    .buyAction = "healthBuy",
    .startingCount = 2,
    .count = &PlayerProfile::HealthKits,
    .setCount = &PlayerProfile::SetHealthKits,
    .addedMessage = "Health Added",
    .effect = Effect::RestoreHealth,
    .grantClosesOffer = false,
    .useButtonField = "HealthKitBtn",
    .countTextField = "HealthKitCountText",
    .watchVideoField = "HealthRewarded",
    .offerPanelField = "HealthAddonPanel",
};

namespace {
// One supply's objects under the level's names for them.
void RegisterRow(engine::PartFields<LevelSupplies>& r, LevelSupplies::Supply LevelSupplies::*row,
                 const LevelSupplies::Kind& kind) {
    r.Field(kind.useButtonField, row, &LevelSupplies::Supply::useButton);
    r.Field(kind.countTextField, row, &LevelSupplies::Supply::countText);
    r.Field(kind.watchVideoField, row, &LevelSupplies::Supply::watchVideoButton);
    r.Field(kind.offerPanelField, row, &LevelSupplies::Supply::offerPanel);
}
}  // namespace

LevelSupplies::Supply* LevelSupplies::Find(const std::string& name, const char* Kind::*key) {
    for (Supply* supply : Rows()) {
        if (name == supply->kind.*key) return supply;
    }
    return nullptr;
}

// Up to the starting counts, never down: supplies bought with cash or won before are the
// player's to keep.
void LevelSupplies::TopUpToStartingCounts() {
    PlayerProfile counts = PlayerProfile::Together(level_.engine().settings());
    for (const Supply* supply : Rows()) {
        const Kind& kind = supply->kind;
        (counts.*kind.setCount)(std::max((counts.*kind.count)(), kind.startingCount));
    }
    counts.Commit();
}

void LevelSupplies::Refresh() {
    for (const Supply* supply : Rows()) RefreshOne(*supply);
}

// A used-up supply offers a video instead of its button.
void LevelSupplies::RefreshOne(const Supply& supply) {
    PlayerProfile p = level_.profile();
    const int count = (p.*supply.kind.count)();
    const bool left = count > 0;
    if (!left) (p.*supply.kind.setCount)(0);
    level_.Show(supply.watchVideoButton, supply.kind.watchVideoField, !left);
    level_.Show(supply.useButton, supply.kind.useButtonField, left);
    if (left && supply.countText) supply.countText->text = std::to_string(count);
}

void LevelSupplies::ShowOffer(const Supply& supply, bool shown) {
    level_.Show(supply.offerPanel, supply.kind.offerPanelField, shown);
}

void LevelSupplies::OfferPanelAction(const std::string& name) {
    if (Supply* offered = Find(name, &Kind::name)) {
        level_.SetAim(false);
        ShowOffer(*offered, true);
    } else if (name == "ok") {
        level_.SetAim(true);
        for (const Supply* supply : Rows()) ShowOffer(*supply, false);
    } else if (Supply* bought = Find(name, &Kind::buyAction)) {
        level_.SetAim(true);
        Buy(*bought);
    }
}

// A buy takes the price it shows, in one write with the supply it stores.
void LevelSupplies::Buy(Supply& supply) {
    if (level_.profile().TotalCash() < kBuyPrice) return;
    // Without a gun in hand or a character to heal the offer stays open rather than taking
    // the player's purchase for nothing.
    if (!CanAct(supply)) return;
    ShowOffer(supply, false);
    if (RefusedAtFullHealth(supply)) return;
    level_.MessageShowWait(supply.kind.addedMessage);
    PlayerProfile purchase = PlayerProfile::Together(level_.engine().settings());
    const std::int32_t before = purchase.TotalCash();
    purchase.AddCash(-kBuyPrice);
    const std::int32_t after = purchase.TotalCash();
    // What acts at once is used at once; a grenade is kept for the kit to throw.
    if (supply.kind.effect == Effect::Thrown) (purchase.*supply.kind.setCount)((purchase.*supply.kind.count)() + 1);
    purchase.Commit();
    RecordPurchase(level_.engine(), std::int64_t{before} - after, supply.kind.buyAction);
    Apply(supply);
    Refresh();
}

bool LevelSupplies::CanAct(const Supply& supply) const {
    switch (supply.kind.effect) {
        case Effect::AddAmmo:
            if (level_.playerGun()) return true;
            level_.engine().log().Warning("GameManager: no gun in hand to take the ammunition; the offer stays open");
            return false;
        case Effect::RestoreHealth:
            if (level_.playerHealth()) return true;
            level_.engine().log().Warning("GameManager: no playing character to heal; the offer stays open");
            return false;
        case Effect::Thrown:
            break;
    }
    return true;
}

// Healing a character already at a kit's health would spend the kit (or the cash) for
// nothing: the HUD says so instead.
bool LevelSupplies::RefusedAtFullHealth(const Supply& supply) {
    if (supply.kind.effect != Effect::RestoreHealth) return false;
    const kit::CharacterHealth* health = level_.playerHealth();
    if (!health || health->health() < kRefilledHealth) return false;
    level_.MessageShowWait(kHealthFullMessage);
    return true;
}

// True when the unit acted (a grenade always does: the kit throws it).
bool LevelSupplies::Apply(const Supply& supply) {
    switch (supply.kind.effect) {
        case Effect::AddAmmo:
            return AddAmmo();
        case Effect::RestoreHealth:
            return RestoreHealth();
        case Effect::Thrown:
            break;
    }
    return true;
}

void LevelSupplies::Use(Supply& supply) {
    // A refill or kit is spent only where it can act; a grenade is spent on every request.
    if (RefusedAtFullHealth(supply)) return;
    if (!Apply(supply)) return;
    PlayerProfile p = level_.profile();
    (p.*supply.kind.setCount)((p.*supply.kind.count)() - 1);
    Refresh();
}

void LevelSupplies::RequestVideo(const std::string& option) {
    if (!level_.engine().System<engine::Platform>().online()) return;
    option_ = option;
    videoPending_ = true;
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowRewardedAds();
}

void LevelSupplies::VideoCompleted(const std::string& notification) {
    // The grant belongs to the video the player asked for, whatever the notification
    // is called, and only once: a repeated notification for the same view gives nothing.
    if (!videoPending_) {
        level_.engine().log().Debug("GameManager: reward notification \"" + notification +
                                    "\" without a requested video; nothing granted");
        return;
    }
    videoPending_ = false;
    GrantReward(option_);
}

void LevelSupplies::GrantReward(const std::string& option) {
    TopUpToStartingCounts();
    level_.SetAim(true);
    if (option == "2x") {
        PlayerProfile p = level_.profile();
        const std::int32_t before = p.TotalCash();
        p.AddCash(kDoubleRewardCash);
        RecordCredit(level_.engine(), std::int64_t{p.TotalCash()} - before, "rewarded 2x");
        level_.Show(rewardedBtn2X, "rewardedBtn2X", false);
    } else if (Supply* supply = Find(option, &Kind::name)) {
        Grant(*supply);
    }
}

void LevelSupplies::Grant(Supply& supply) {
    PlayerProfile p = level_.profile();
    (p.*supply.kind.setCount)((p.*supply.kind.count)() + 1);
    Refresh();
    if (supply.kind.grantClosesOffer) ShowOffer(supply, false);
    level_.MessageShowWait(supply.kind.addedMessage);
}

void LevelSupplies::Revive() {
    level_.SetAim(false);
    RestoreHealth();
    Refresh();
}

bool LevelSupplies::AddAmmo() {
    kit::Gun* gun = level_.playerGun();
    if (!gun) {
        level_.engine().log().Warning("GameManager: the playing character holds no gun; no ammunition added");
        return false;
    }
    gun->reserve += kAmmoPerRefill;
    return true;
}

bool LevelSupplies::RestoreHealth() {
    kit::CharacterHealth* health = level_.playerHealth();
    if (!health) {
        level_.engine().log().Warning("GameManager: no playing character with health; nothing healed");
        return false;
    }
    health->SetHealth(kRefilledHealth);
    return true;
}

void LevelSupplies::RegisterFields(engine::PartFields<LevelSupplies>& r) {
    SC_FIELD(rewardedBtn2X);
    RegisterRow(r, &LevelSupplies::grenades, kGrenades);
    RegisterRow(r, &LevelSupplies::ammoRefills, kAmmoRefills);
    RegisterRow(r, &LevelSupplies::healthKits, kHealthKits);
}

}  // namespace game
