/*
 * Turns an ads settings file into a shared, read-only AdsIDS and remembers the main one. Load asks
 * the current engine's folder, whose reader is FromContent, and keeps the result in loadedIds;
 * Instance looks there first and calls Load only when it is empty. Each entry point except
 * FromContent needs a current engine on the calling thread, because OfCurrentEngine throws without
 * one.
 */
#include "game/ads/AdsIDS.h"

#include "game/ads/AdsAssets.h"
#include "game/ads/AssetFields.h"

namespace game {

engine::AssetFolder<AdsIDS>& AdsIDS::Resources() { return AdsAssets::OfCurrentEngine().ids; }

std::shared_ptr<const AdsIDS> AdsIDS::Loaded() { return AdsAssets::OfCurrentEngine().loadedIds; }

// Whoever already holds the shared pointer keeps those ids; only later lookups are affected.
void AdsIDS::Unload() { AdsAssets::OfCurrentEngine().loadedIds.reset(); }

std::shared_ptr<const AdsIDS> AdsIDS::FromContent(const engine::ContentValue& value) {
    auto ids = std::make_shared<AdsIDS>();
    AssetFields fields(value);
    fields.Bool("adsEnabled", ids->adsEnabled);
    fields.Bool("TestAds", ids->TestAds);
    fields.Bool("OpenApp", ids->OpenApp);
    fields.Id("appID", ids->appID, ids->badIds);
    fields.Id("bannerID", ids->bannerID, ids->badIds);
    fields.Id("bigBannerID", ids->bigBannerID, ids->badIds);
    fields.Id("adeptiveBannerID", ids->adeptiveBannerID, ids->badIds);
    fields.Id("intertestialID", ids->intertestialID, ids->badIds);
    fields.Id("staticIntertestialID", ids->staticIntertestialID, ids->badIds);
    fields.Id("rewadedAdId", ids->rewadedAdId, ids->badIds);
    fields.Id("appOpenID", ids->appOpenID, ids->badIds);
    fields.Id("SecondAdsID", ids->SecondAdsID, ids->badIds);
    fields.Id("InterstialPlaceMentID", ids->InterstialPlaceMentID, ids->badIds);
    fields.Id("RewardedPlacementId", ids->RewardedPlacementId, ids->badIds);
    fields.Id("placementIdBanner", ids->placementIdBanner, ids->badIds);
    fields.Bool("SingelInterstialRequest", ids->SingelInterstialRequest);
    fields.Id("rewardedInterstitialID", ids->rewardedInterstitialID, ids->badIds);

    fields.Finish();
    return ids;
}

std::shared_ptr<const AdsIDS> AdsIDS::Load(const std::string& name, std::string& error) {
    AdsAssets& assets = AdsAssets::OfCurrentEngine();
    std::shared_ptr<const AdsIDS> ids = assets.ids.Find(name, error);
    // An asset of another name leaves loadedIds alone, and so does a failed load: the "Ad ids"
    // loaded earlier stay in place.
    if (ids && name == kResourceName) assets.loadedIds = ids;
    return ids;
}

std::shared_ptr<const AdsIDS> AdsIDS::Instance(std::string& error) {
    if (std::shared_ptr<const AdsIDS> loaded = Loaded()) return loaded;
    return Load(kResourceName, error);
}

}  // namespace game
