// Feeds any bytes to the ads module's two settings assets, "Ad ids" and "Store links", as
// their files in a content/ads folder: each is either refused with a reason or read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ads/AdsAssets.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ScratchFolder& scratch = fuzzing::ScratchFolder::Get();
    scratch.Write("ads/Ad ids.json", fuzzing::AsText(data, size));
    scratch.Write("ads/Store links.json", fuzzing::AsText(data, size));
    // Fresh resources each time, so nothing read before is kept.
    game::AdsAssets assets;
    assets.UseContent(scratch.path());

    std::string error;
    const auto ids = assets.ids.Find(game::AdsIDS::kResourceName, error);
    if (!ids && error.empty()) std::abort();  // refused without a reason
    error.clear();
    const auto links = assets.links.Find(game::StoreLinks::kResourceName, error);
    if (!links && error.empty()) std::abort();
    if (links && links->promoGames.size() != game::StoreLinks::kPromoGames) std::abort();
    return 0;
}
