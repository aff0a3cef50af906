/*
 * Forwards a scene event to AdsManager::Instance, and does nothing when there is no such instance.
 */
#include "game/ads/adsCaller.h"

#include "engine/scene/ComponentRegistration.h"
#include "game/ads/AdsManager.h"

namespace game {

void adsCaller::InterstitialAds() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstialAds();
}

}  // namespace game

SC_REGISTER_COMPONENT(game::adsCaller, "adsCaller") { SC_METHOD(InterstitialAds); }
