#include "game/ads/AdsIDS.h"

#include <nlohmann/json.hpp>

#include "game/ads/AssetFields.h"
#include "services/core/AdIds.h"

namespace game {

namespace {

// A malformed primary id would only show up as a failed load at run time; refuse it here,
// where the message can name the setting. Empty means "not used".
void CheckUnitId(AssetFields& fields, const char* key, const std::string& id) {
    if (!id.empty() && !services::IsWellFormedAdUnitId(id)) {
        fields.Fail(key, "\"" + id + "\" is not an ad unit id (ca-app-pub-<16 digits>/<10 digits>)");
    }
}

}  // namespace

engine::AssetFolder<AdsIDS>& AdsIDS::Resources() {
    static engine::AssetFolder<AdsIDS> folder(
        "ads settings asset", [](const nlohmann::json& json, const std::string&, std::string& error) {
            return FromJson(json, error);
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

    if (!ids->appID.empty() && !services::IsWellFormedAppId(ids->appID)) {
        fields.Fail("appID", "\"" + ids->appID + "\" is not an application id (ca-app-pub-<16 digits>~<10 digits>)");
    }
    CheckUnitId(fields, "bannerID", ids->bannerID);
    CheckUnitId(fields, "bigBannerID", ids->bigBannerID);
    CheckUnitId(fields, "adeptiveBannerID", ids->adeptiveBannerID);
    CheckUnitId(fields, "intertestialID", ids->intertestialID);
    CheckUnitId(fields, "staticIntertestialID", ids->staticIntertestialID);
    CheckUnitId(fields, "rewadedAdId", ids->rewadedAdId);
    CheckUnitId(fields, "appOpenID", ids->appOpenID);
    CheckUnitId(fields, "rewardedInterstitialID", ids->rewardedInterstitialID);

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
