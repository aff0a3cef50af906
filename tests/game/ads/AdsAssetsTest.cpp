/*
 * Loads the ads assets, ids and store links, and checks what is accepted, defaulted, emptied or
 * refused. Some tests read the shipped content directory; the others write small JSON files into a
 * temporary one. Either way UseAdsContent points the engine at the content root before
 * AdsIDS::Instance or StoreLinks::Get is called, and a refusal comes back as a null result with a
 * text in error. One test goes further and runs AdsManager on the shipped settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdsContent.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsIDS.h"
#include "game/ads/StoreLinks.h"
#include "services/ServiceRig.h"
#include "services/Services.h"
#include "services/second/SecondAdNetwork.h"

namespace game {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// Each case has an engine of its own, and so ads resources of its own.
class AdsAssetsTest : public ::testing::Test {
protected:
    void Write(const std::string& file, const std::string& text) {
        // The assets are read from an ads folder under the content root. The unnamed stream closes
        // at the end of its statement, so the whole text is written out before a test loads it.
        std::filesystem::create_directories(dir.path() / "ads");
        std::ofstream(dir.path() / "ads" / file) << text;
    }

    services::testing::TempDir dir;
    engine::Engine engine;
};

TEST_F(AdsAssetsTest, TheShippedAssetsLoadWithWellFormedIds) {
    UseAdsContent(engine, kContent);
    std::string error;
    const auto ids = AdsIDS::Instance(error);
    ASSERT_TRUE(ids) << error;
    // Instance does the loading; Loaded then hands out the same object and has no error to report.
    EXPECT_EQ(AdsIDS::Loaded(), ids);
    EXPECT_TRUE(ids->adsEnabled);
    for (const std::string* unit :
         {&ids->appID, &ids->bannerID, &ids->bigBannerID, &ids->adeptiveBannerID, &ids->intertestialID,
          &ids->staticIntertestialID, &ids->rewadedAdId, &ids->appOpenID, &ids->rewardedInterstitialID}) {
        EXPECT_FALSE(unit->empty());
    }
    EXPECT_FALSE(ids->SecondAdsID.empty());
    EXPECT_FALSE(ids->RewardedPlacementId.empty());

    const auto links = StoreLinks::Get(error);
    ASSERT_TRUE(links) << error;
    EXPECT_EQ(links->promoGames.size(), StoreLinks::kPromoGames);
    EXPECT_FALSE(links->shareBody.empty());
}

TEST_F(AdsAssetsTest, TheShippedSettingsServeTheFacadeItsAds) {
    UseAdsContent(engine, kContent);
    services::ServicesSetup setup = services::ServicesSetup::FromContent(kContent);
    // Overrides go in before the setup is moved into Services, and Services is installed before
    // AdsManager is added. A success rate of 1 for both networks keeps chance out of the result.
    setup.config.ApplyOverride("timing=frame");
    setup.config.ApplyOverride("primary.loadSuccessRate=1");
    setup.config.ApplyOverride("second.loadSuccessRate=1");
    engine.System<services::Services>().Install(std::move(setup));
    auto& ads = engine.CreateObject("Ads").Add<AdsManager>();
    // 240 frames of 1/60 s give the loads 4 s of engine time to finish.
    for (int i = 0; i < 240; ++i) engine.Step(1.0f / 60);
    EXPECT_TRUE(ads.adsEnabled);
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    EXPECT_TRUE(engine.System<services::Services>().secondAds().started());
    EXPECT_FALSE(engine.log().Contains("Error loading Ad Unit"));
}

TEST_F(AdsAssetsTest, KeysLeftOutKeepTheDefaults) {
    // The ad ids are absent as well, and that does not stop the load.
    Write("Ad ids.json", R"({"TestAds": false})");
    UseAdsContent(engine, dir.path());
    std::string error;
    const auto ids = AdsIDS::Instance(error);
    ASSERT_TRUE(ids) << error;
    EXPECT_FALSE(ids->TestAds);
    EXPECT_TRUE(ids->adsEnabled);
    EXPECT_TRUE(ids->OpenApp);
    EXPECT_FALSE(ids->SingelInterstialRequest);
    EXPECT_EQ(ids->placementIdBanner, AdsIDS::kDefaultBannerPlacement);
}

struct BadAssetCase {
    const char* name;
    const char* file;  // null: no file at all
    const char* error;
};

// AdsAssetsTest already derives from testing::Test, so only the parameter half is added;
// TestWithParam would bring in a second Test base.
class BadAdIdsTest : public AdsAssetsTest, public ::testing::WithParamInterface<BadAssetCase> {};

TEST_P(BadAdIdsTest, IsRefusedWithAnErrorNamingTheProblem) {
    if (GetParam().file) Write("Ad ids.json", GetParam().file);
    UseAdsContent(engine, dir.path());
    std::string error;
    EXPECT_FALSE(AdsIDS::Instance(error));
    // A refused asset must leave nothing for later callers of Loaded to find.
    EXPECT_FALSE(AdsIDS::Loaded());
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Each row expects a piece of the message, not all of it. 1e400 is past the largest double, about
// 1.8e308, so the number cannot be stored. A key written twice is refused rather than one value
// winning, and a wrong type on a flag such as TestAds refuses the whole asset, unlike a wrong ad
// id.
INSTANTIATE_TEST_SUITE_P(, BadAdIdsTest,
                         ::testing::Values(BadAssetCase{"Missing", nullptr, "Ad ids.json"},
                                           BadAssetCase{"NotJson", "{\"adsEnabled\": tru", "not valid JSON"},
                                           BadAssetCase{"NumberPastADouble", R"({"RewardedPlacementId": 1e400})", "Ad ids.json"},
                                           BadAssetCase{"NotAnObject", "[1, 2]", "expected an object"},
                                           BadAssetCase{"UnknownKey", R"({"adsEnabeld": true})",
                                                        "Ad ids.json: adsEnabeld: unknown key \"adsEnabeld\""},
                                           BadAssetCase{"KeyTwice", R"({"TestAds": true, "TestAds": false})",
                                                        "Ad ids.json: TestAds: the key \"TestAds\" is written twice"},
                                           BadAssetCase{"WrongType", R"({"TestAds": "yes"})",
                                                        "Ad ids.json: TestAds: expected true or false"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad id costs only the ads it names: the asset loads, that id is empty and the problem
// names its field.
TEST_F(AdsAssetsTest, ABadIdIsEmptiedAndNamedWhileTheRestLoads) {
    // Four ids are bad in four ways: a number, an empty text, a list, and rewardedInterstitialID
    // left out. The other ids are filled in, which makes the count of four below exact.
    Write("Ad ids.json", R"({"bannerID": 456, "intertestialID": "", "placementIdBanner": ["Banner"],
                             "appID": "primary/app", "bigBannerID": "primary/banner/big",
                             "adeptiveBannerID": "primary/banner/adaptive", "staticIntertestialID": "primary/static",
                             "rewadedAdId": "primary/rewarded", "appOpenID": "primary/app-open",
                             "SecondAdsID": "second/game", "InterstialPlaceMentID": "Interstitial",
                             "RewardedPlacementId": "Rewarded", "TestAds": false})");
    UseAdsContent(engine, dir.path());
    std::string error;
    const auto ids = AdsIDS::Instance(error);
    ASSERT_TRUE(ids) << error;
    EXPECT_FALSE(ids->TestAds);
    EXPECT_EQ(ids->bigBannerID, "primary/banner/big");
    EXPECT_TRUE(ids->bannerID.empty());
    EXPECT_TRUE(ids->placementIdBanner.empty()) << "a bad id is off, not back to its default";
    ASSERT_EQ(ids->badIds.size(), 4u);
    EXPECT_NE(ids->badIds[0].find("at bannerID"), std::string::npos) << "in the asset's order";
    for (const char* named : {"at bannerID: expected a non-empty ad id, found the number 456",
                              "at intertestialID: expected a non-empty ad id, found the text \"\"",
                              "at placementIdBanner: expected a non-empty ad id, found a list",
                              "at rewardedInterstitialID: expected a non-empty ad id, found none"}) {
        EXPECT_TRUE(std::any_of(ids->badIds.begin(), ids->badIds.end(), [&](const std::string& line) {
            return line.find(named) != std::string::npos;
        })) << named;
    }
}

TEST_F(AdsAssetsTest, StoreLinksRefuseAddressesThatAreNotWebPages) {
    // Four entries is the required length, so the refusal has to come from an address, the one at
    // index 1.
    Write("Store links.json", R"({"promoGames": ["https://a.example.com", "file:///etc/passwd", "", ""]})");
    UseAdsContent(engine, dir.path());
    std::string error;
    EXPECT_FALSE(StoreLinks::Get(error));
    EXPECT_NE(error.find("Store links.json: promoGames[1]: only http and https"), std::string::npos) << error;

    // Clears what the first read left, so the next Get works from the rewritten file, whose one
    // entry is three short of the required four.
    StoreLinks::Resources().Clear();
    Write("Store links.json", R"({"promoGames": ["https://a.example.com"]})");
    EXPECT_FALSE(StoreLinks::Get(error));
    EXPECT_NE(error.find("expected a list of 4 texts"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
