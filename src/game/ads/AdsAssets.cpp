/*
 * Keeps two asset folders and the loaded ids in an engine's locals: both accessors reach the same
 * object for a given engine, and UseContent points the folders at a directory.
 */
#include "game/ads/AdsAssets.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace game {

AdsAssets::AdsAssets()
    : ids("ads settings asset", [](const engine::ContentValue& value, const std::string&) { return AdsIDS::FromContent(value); }),
      links("store links asset",
            [](const engine::ContentValue& value, const std::string&) { return StoreLinks::FromContent(value); }) {}

void AdsAssets::UseContent(const std::filesystem::path& contentDir) {
    // Dropped along with the old directory, since AdsIDS::Instance would otherwise keep handing
    // out the ids read from there.
    loadedIds.reset();
    ids.SetDirectory(contentDir / "ads");
    links.SetDirectory(contentDir / "ads");
}

AdsAssets& AdsAssets::Of(engine::Engine& engine) { return engine.locals().Get<AdsAssets>(); }

AdsAssets& AdsAssets::OfCurrentEngine() {
    engine::EngineLocals* locals = engine::EngineLocals::OfCurrentEngine();
    if (!locals) throw std::logic_error("the ads resources are asked for with no engine running on this thread");
    return locals->Get<AdsAssets>();
}

}  // namespace game
