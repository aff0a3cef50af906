/*
 * Redirects both ad assets to one directory, dropping the loaded ids so the next Instance call
 * reads from there.
 */
#include "game/ads/AdsContent.h"

#include "game/ads/AdsIDS.h"
#include "game/ads/StoreLinks.h"

namespace game {

void UseAdsContent(const std::filesystem::path& contentDir) {
    AdsIDS::Unload();
    AdsIDS::Resources().SetDirectory(contentDir / "ads");
    StoreLinks::Resources().SetDirectory(contentDir / "ads");
}

}  // namespace game
