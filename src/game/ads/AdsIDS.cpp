#include "game/ads/AdsIDS.h"

#include <nlohmann/json.hpp>

#include "game/ads/AssetFields.h"

namespace game {

engine::AssetFolder<AdsIDS>& AdsIDS::Resources() {
    static engine::AssetFolder<AdsIDS> folder("ads settings asset", [](const engine::ContentValue& value, const std::string&) {
        std::string error;
        auto asset = FromJson(value.ToJson(), error);
        if (!asset) engine::FailContent("", error);
        return asset;
    });
    return folder;
}

std::shared_ptr<const AdsIDS> AdsIDS::FromJson(const nlohmann::json& json, std::string& error) {
    auto ids = std::make_shared<AdsIDS>();
    AssetFields fields(json);
    fields.Bool("adsEnabled", ids->adsEnabled);
    fields.Bool("TestAds", ids->TestAds);
    fields.Bool("OpenApp", ids->OpenApp);
    fields.Text("appID", ids->appID);
    fields.Text("bannerID", ids->bannerID);
    fields.Text("bigBannerID", ids->bigBannerID);
    fields.Text("adeptiveBannerID", ids->adeptiveBannerID);
    fields.Text("intertestialID", ids->intertestialID);
    fields.Text("staticIntertestialID", ids->staticIntertestialID);
    fields.Text("rewadedAdId", ids->rewadedAdId);
    fields.Text("appOpenID", ids->appOpenID);
    fields.Text("SecondAdsID", ids->SecondAdsID);
    fields.Text("InterstialPlaceMentID", ids->InterstialPlaceMentID);
    fields.Text("RewardedPlacementId", ids->RewardedPlacementId);
    fields.Text("placementIdBanner", ids->placementIdBanner);
    fields.Bool("SingelInterstialRequest", ids->SingelInterstialRequest);
    fields.Text("rewardedInterstitialID", ids->rewardedInterstitialID);

    error = fields.Finish();
    if (!error.empty()) return nullptr;
    return ids;
}

std::shared_ptr<const AdsIDS> AdsIDS::Load(const std::string& name, std::string& error) {
    std::shared_ptr<const AdsIDS> ids = Resources().Find(name, error);
    if (ids && name == kResourceName) instance = ids;
    return ids;
}

std::shared_ptr<const AdsIDS> AdsIDS::Instance(std::string& error) {
    if (instance) return instance;
    return Load(kResourceName, error);
}

}  // namespace game
