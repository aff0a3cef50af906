#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/profile/PlayerProfile.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class GameManager;

// The level's three supplies (grenades, ammunition refills, health kits): their buttons,
// offer panels, use, buy and rewarded grants, all driven from one table of supplies.
// Part of GameManager, which owns the scene fields and binds the handlers.
class LevelSupplies {
public:
    // What one ammunition refill and one health kit do.
    static constexpr int kAmmoPerRefill = 120;
    static constexpr float kRefilledHealth = 400;
    static constexpr int kBuyPrice = 1000;  // what a buy on an offer panel costs
    static constexpr const char* kHealthFullMessage = "Health Full";
    static constexpr int kDoubleRewardCash = 500;

    explicit LevelSupplies(GameManager& level) : level_(level) {}

    // The counts the first level ever played starts with; a rewarded video tops each
    // supply up to its count, leaving more where the player has more.
    void TopUpToStartingCounts();
    // Shows each supply's use button and count, or its watch-a-video button when used up.
    void Refresh();
    // "ammo", "health", "grenade", "ok", "ammoBuy", "healthBuy", "grenadeBuy".
    void OfferPanelAction(const std::string& name);
    void UseGrenade();
    void UseAmmoRefill();
    void UseHealthKit();
    // A rewarded video watched to its end, for the reward `option` names.
    void GrantReward(const std::string& option);
    // The revive offer's grant: the character is healed, the supplies stay as they are.
    void Revive();

    bool AddAmmo();
    bool RestoreHealth();

private:
    struct Supply;
    static const Supply (&Table())[3];
    static const Supply* Find(const std::string& name, const char* Supply::*key);

    void RefreshOne(const Supply& supply);
    void Use(const Supply& supply);
    void Buy(const Supply& supply);
    bool RefusedAtFullHealth(const Supply& supply);
    void Grant(const Supply& supply);
    void ShowOffer(const Supply& supply, bool shown);
    PlayerProfile profile() const;

    GameManager& level_;
};

}  // namespace game
