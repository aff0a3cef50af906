#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AssetFolder.h"

namespace game {

// The ads settings asset: every ad unit id and switch of the ads module, read from the
// content file "Ad ids" (content/ads/Ad ids.json). Ids live here and nowhere in code.
struct AdsIDS {
    static constexpr const char* kResourceName = "Ad ids";
    // The second network's default placement names, used until the asset says otherwise.
    static constexpr const char* kDefaultBannerPlacement = "second/banner/main";
    static constexpr const char* kDefaultInterstitialPlacement = "second/interstitial/main";
    static constexpr const char* kDefaultRewardedPlacement = "second/rewarded/main";

    bool adsEnabled = true;
    bool TestAds = true;
    bool OpenApp = true;
    std::string appID;
    std::string bannerID;
    std::string bigBannerID;
    std::string adeptiveBannerID;
    std::string intertestialID;
    std::string staticIntertestialID;
    std::string rewadedAdId;
    std::string appOpenID;
    std::string SecondAdsID;
    std::string InterstialPlaceMentID;
    std::string RewardedPlacementId;
    std::string placementIdBanner = kDefaultBannerPlacement;
    bool SingelInterstialRequest = false;
    // The revive offer's rewarded interstitial unit; it has no test id of its own.
    std::string rewardedInterstitialID;

    // One line per id the file gets wrong (missing, empty or not text), naming its field.
    // Such an id is left empty: only the ads it names are off.
    std::vector<std::string> badIds;

    // These reach the current engine's ads resources (AdsAssets).
    // "Ad ids" as last loaded; null before.
    static std::shared_ptr<const AdsIDS> Loaded();
    // `Loaded()`, loading "Ad ids" from the resources when it is empty. Null when the asset
    // is missing or bad; the reason is in `error`.
    static std::shared_ptr<const AdsIDS> Instance(std::string& error);
    // Loads an asset of this kind by name (and keeps "Ad ids" as the loaded one). Null,
    // with the reason naming the file and key, when it is missing or bad.
    static std::shared_ptr<const AdsIDS> Load(const std::string& name, std::string& error);
    // Forgets the loaded asset, so the next Instance reads the resources again.
    static void Unload();

    // The ads module's resource folder for this kind (content/ads).
    static engine::AssetFolder<AdsIDS>& Resources();
    // The asset a file's top value holds; throws engine::ContentProblem naming the key at fault.
    static std::shared_ptr<const AdsIDS> FromContent(const engine::ContentValue& value);
};

}  // namespace game
