/*
 * Hands the content directory to the AdsAssets kept in the engine's locals.
 */
#include "game/ads/AdsContent.h"

#include "game/ads/AdsAssets.h"

namespace game {

void UseAdsContent(engine::Engine& engine, const std::filesystem::path& contentDir) {
    AdsAssets::Of(engine).UseContent(contentDir);
}

}  // namespace game
