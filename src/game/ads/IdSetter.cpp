/*
 * Copies a button's ID into RewardManager's _ID, which decides what OnEndRewardedAds grants;
 * without a RewardManager nothing changes.
 */
#include "game/ads/IdSetter.h"

#include "engine/scene/ComponentRegistration.h"
#include "game/ads/RewardManager.h"

namespace game {

void IdSetter::GetId() {
    if (RewardManager::Instance) RewardManager::Instance->_ID = ID;
}

}  // namespace game

SC_REGISTER_COMPONENT(game::IdSetter, "IdSetter") {
    SC_FIELD(ID);
    SC_METHOD(GetId);
}
