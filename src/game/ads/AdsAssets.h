#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/AssetFolder.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/StoreLinks.h"

namespace engine {
class Engine;
}

namespace game {

// The ads module's resources of one engine: the folders "Ad ids" and "Store links" are read
// from and the "Ad ids" asset once loaded. The static names (AdsIDS::Resources,
// AdsIDS::Instance, StoreLinks::Get) reach the current engine's.
struct AdsAssets {
    AdsAssets();

    engine::AssetFolder<AdsIDS> ids;
    engine::AssetFolder<StoreLinks> links;
    std::shared_ptr<const AdsIDS> loadedIds;

    // Points both folders at CONTENT_DIR/ads and forgets what was read before.
    void UseContent(const std::filesystem::path& contentDir);

    static AdsAssets& Of(engine::Engine& engine);
    // The current engine's (engine::Engine::Current); throws std::logic_error without one,
    // since the ads resources belong to a running game.
    static AdsAssets& OfCurrentEngine();
};

}  // namespace game
