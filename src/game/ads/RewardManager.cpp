/*
 * Turns a finished rewarded video into its reward according to _ID, writing coins or unlocked
 * levels to PlayerProfile and refreshing coinText where the balance is displayed. A value outside
 * Kind grants nothing.
 */
#include "game/ads/RewardManager.h"

#include <string>

#include "engine/scene/ComponentRegistration.h"
#include "game/profile/PlayerProfile.h"

namespace game {

void RewardManager::OnCreate() {
    Instance = this;
    ShowCoins();
}

void RewardManager::ShowCoins() {
    if (coinText) coinText->text = std::to_string(PlayerProfile(settings()).Coins());
}

void RewardManager::OnEndRewardedAds() {
    PlayerProfile profile(settings());
    switch (_ID) {
        case Coins:
            // Adds kCoinsPerVideo to the stored balance: 250 coins become 550. ShowCoins runs
            // after the store because it reads the profile afresh.
            profile.SetCoins(profile.Coins() + kCoinsPerVideo);
            ShowCoins();
            break;
        case Nothing:
            log().Debug("Rewarded video completed: no reward is set for this button");
            break;
        case UnlockLevel:
            profile.SetUnlockLevel(profile.UnlockLevel() + 1);
            break;
        case RefreshOnly:
            ShowCoins();
            break;
        default:
            break;
    }
}

}  // namespace game

SC_REGISTER_COMPONENT(game::RewardManager, "RewardManager") {
    SC_FIELD(_ID);
    SC_FIELD(coinText);
    SC_METHOD(OnEndRewardedAds);
}
