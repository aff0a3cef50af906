// Feeds any bytes to the ads module's two settings assets, "Ad ids" and "Store links", as
// their files in a content/ads folder: each is either refused with a reason or read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ads/AdsIDS.h"
#include "game/ads/StoreLinks.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::ScratchFolder& scratch = fuzzing::ScratchFolder::Get();
    scratch.Write("ads/Ad ids.json", fuzzing::AsText(data, size));
    scratch.Write("ads/Store links.json", fuzzing::AsText(data, size));
    game::AdsIDS::Unload();
    game::AdsIDS::Resources().SetDirectory(scratch.path() / "ads");
    game::StoreLinks::Resources().SetDirectory(scratch.path() / "ads");

    std::string error;
    const auto ids = game::AdsIDS::Instance(error);
    if (!ids && error.empty()) std::abort();  // refused without a reason
    error.clear();
    const auto links = game::StoreLinks::Get(error);
    if (!links && error.empty()) std::abort();
    if (links && links->promoGames.size() != game::StoreLinks::kPromoGames) std::abort();
    return 0;
}
