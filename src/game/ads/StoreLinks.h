#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AssetFolder.h"

namespace game {

// The web addresses the game opens and shares, read from the content file "Store links"
// (content/ads/Store links.json): the four promoted games of the store panel, the more
// games, rate and privacy policy pages of the menu, and the text the share button sends.
// Addresses are opened only as http or https (engine::Platform::OpenUrl).
struct StoreLinks {
    static constexpr const char* kResourceName = "Store links";
    static constexpr std::size_t kPromoGames = 4;

    std::vector<std::string> promoGames = std::vector<std::string>(kPromoGames);
    std::string moreGames;
    std::string rate;
    std::string privacyPolicy;
    std::string shareSubject;
    std::string shareBody;

    // The current engine's asset, read on first use (AdsAssets). Null, with the reason
    // naming the file and key, when it is missing or bad.
    static std::shared_ptr<const StoreLinks> Get(std::string& error);

    // The current engine's resource folder for this kind (content/ads).
    static engine::AssetFolder<StoreLinks>& Resources();
    static std::shared_ptr<const StoreLinks> FromContent(const engine::ContentValue& value);
};

}  // namespace game
