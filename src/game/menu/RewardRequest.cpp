/*
 * Pairs a request for a rewarded video with the reward that answers it, through one flag.
 */
#include "game/menu/RewardRequest.h"

#include "engine/util/Log.h"
#include "game/ads/AdsManager.h"

namespace game {

bool RewardRequest::Ask(engine::Log& log, std::string_view forWhat) {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) {
        log.Warning("no ads facade in this run; no video " + std::string(forWhat));
        return false;
    }
    // Set before the call, so a reward delivered during it still counts. Asking twice before a
    // reward still allows one grant.
    pending_ = true;
    ads->ShowRewardedAds();
    return true;
}

bool RewardRequest::Take(engine::Log& log, std::string_view forWhat) {
    if (!pending_) {
        log.Debug("a reward nobody asked for; nothing " + std::string(forWhat));
        return false;
    }
    pending_ = false;
    return true;
}

}  // namespace game
