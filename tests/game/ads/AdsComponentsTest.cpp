/*
 * Drives the smaller ad components through a simulated game: the second network's object, a
 * standalone rewarded button, sharing, the store panel, reward forwarding and the medium
 * rectangle. A test builds an AdsRig, creates scene objects in its engine, adds the component and
 * calls it as a scene would. rig.Run moves simulated seconds forward, so waits are written as one
 * of the rig's load or show times plus a small margin. Results are read back from the ad screen,
 * the engine log, the platform's recorded requests and the coins in the player's settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsRig.h"
#include "game/ads/BannerBgManager.h"
#include "game/ads/BigBannerAd.h"
#include "game/ads/RewardManager.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/ads/RewaredAdsEvents.h"
#include "game/ads/SecondNetworkScript.h"
#include "game/ads/ShareApp.h"
#include "game/ads/shopPanelScript.h"
#include "game/profile/PlayerProfile.h"
#include "services/second/local/LocalSecondAdNetwork.h"

namespace game {
namespace {

using testing::AdsRig;

// The order of promoGames matters: the promotion test expects the third and first entries by
// position.
std::shared_ptr<StoreLinks> Links() {
    auto links = std::make_shared<StoreLinks>();
    links->promoGames = {"https://store.example.com/one", "https://store.example.com/two", "https://store.example.com/three",
                         "https://store.example.com/four"};
    links->shareSubject = "Sector Clear";
    links->shareBody = "Play it: https://store.example.com/sectorclear";
    return links;
}

// ---- the second network's object ----

class SecondNetworkScriptTest : public ::testing::Test {
protected:
    // The rig is installed before the component is added, because the tests expect the script to
    // have its ids as soon as this returns.
    SecondNetworkScript& Make() {
        rig.Install();
        return rig.engine.CreateObject("SecondNetwork").Add<SecondNetworkScript>();
    }
    // Builds a new PlayerProfile over the engine's settings on each call, so a test sees the
    // stored balance and not a number held by a component.
    int Coins() { return PlayerProfile(rig.engine.settings()).Coins(); }

    AdsRig rig;
};

TEST_F(SecondNetworkScriptTest, TakesItsIdsFromTheAssetAndStartsTheNetwork) {
    std::vector<std::string> console;
    // Subscribed before the script exists so that its first message is caught too; the list
    // further down is compared exactly. The vector is declared before the subscription and so
    // outlives it.
    engine::Subscription listening =
        SecondNetworkScript::OnDebugLog(rig.engine).Subscribe([&](const std::string& l) { console.push_back(l); });
    SecondNetworkScript& script = Make();
    // No frame has run yet, so these checks also fix when the ids are taken: while the component
    // is being added, not on its first update.
    EXPECT_TRUE(rig.engine.log().Contains("AdsIDS.instance cannot be found"));
    EXPECT_TRUE(rig.engine.log().Contains("AdsIDS.instance Has Been Re Assigned and Managed Successfully"));
    EXPECT_EQ(script.GAME_ID, "rig/second-game");
    EXPECT_EQ(script.VIDEO_PLACEMENT, "second/interstitial/test");
    EXPECT_EQ(script._adUnitId, "second/rewarded/test");
    EXPECT_EQ(script.BANNER_PLACEMENT, "second/banner/test");
    EXPECT_TRUE(script.object().persistent());

    // Two seconds cover the network's start and both loads. The console list then holds the start
    // first, the interstitial second and the rewarded placement third.
    rig.Run(2.0);
    listening.End();
    EXPECT_EQ(SecondNetworkScript::Instance.get(), &script);
    EXPECT_TRUE(rig.engine.log().Contains("Android supported by Advertisement"));
    EXPECT_EQ(console, (std::vector<std::string>{"Init Success", "Load Success: second/interstitial/test",
                                                 "Load Success: second/rewarded/test"}));
}

// Follows one view through: the show ends, ShowEnded pays kCoinsPerVideo through the
// RewardManager, and the used placement is requested again.
TEST_F(SecondNetworkScriptTest, ACompletedRewardedVideoGrantsOnceAndLoadsAgain) {
    SecondNetworkScript& script = Make();
    rig.engine.CreateObject("Rewards").Add<RewardManager>();
    rig.Run(2.0);
    script.ShowRewardedAd();
    rig.Run(AdsRig::kSecondShow + 0.2);
    EXPECT_EQ(Coins(), RewardManager::kCoinsPerVideo);
    EXPECT_TRUE(rig.engine.log().Contains("Show Complete: [second/rewarded/test:completed]"));
    rig.Run(AdsRig::kSecondLoad + 0.2);
    EXPECT_TRUE(rig.services().localSecond().isReady("second/rewarded/test"));

    // Each pair is wrong in one respect only: the right placement but skipped, then completed but
    // for the interstitial. The first pair spells out its type because the list's element type is
    // deduced from it.
    for (auto [placement, state] : {std::pair{"second/rewarded/test", services::ShowResult::Skipped},
                                    {"second/interstitial/test", services::ShowResult::Completed}}) {
        script.ShowEnded(placement, state);
    }
    EXPECT_EQ(Coins(), RewardManager::kCoinsPerVideo) << "no grant for a skip or another placement";

    // Shows the same placement without the script listening for the end. The expected balance is
    // still the single grant from the first view, not zero.
    script.ShowSecondRewardedVideo();
    rig.Run(AdsRig::kSecondShow + 0.2);
    EXPECT_EQ(Coins(), RewardManager::kCoinsPerVideo) << "shown without listener: nobody grants";
}

TEST_F(SecondNetworkScriptTest, TheBreakFallsBackToTheSecondNetworksInterstitial) {
    // Set before MakeFacade so that the very first primary requests already fail and the facade
    // has no interstitial of its own to prefer.
    rig.setup.config.primary.loadSuccessRate = 0;
    AdsManager& ads = rig.MakeFacade();
    rig.engine.CreateObject("SecondNetwork").Add<SecondNetworkScript>();
    rig.Run(2.0);
    ads.ShowInterstialAds();
    // The ad comes up about 1 s into the break, so 1.2 s is just past it.
    rig.Run(1.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->network, "second");
    EXPECT_EQ(rig.fullScreen()->unit, "second/interstitial/test");
    // One load time counted from shortly after the show began is enough, which means the new load
    // is requested at the show and does not wait for the ad to close.
    rig.Run(AdsRig::kSecondLoad);
    EXPECT_TRUE(rig.services().localSecond().isReady("second/interstitial/test")) << "loaded again at once";
}

TEST_F(SecondNetworkScriptTest, ToggleBannerShowsAndHidesTheNetworkBanner) {
    SecondNetworkScript& script = Make();
    rig.Run(1.0);
    script.ToggleBanner();
    // The banner has to load before it appears, whereas the second toggle takes it off the screen
    // without another frame.
    rig.Run(AdsRig::kSecondLoad + 0.2);
    EXPECT_TRUE(script.showBanner);
    EXPECT_EQ(rig.screen().banners().size(), 1u);
    script.ToggleBanner();
    EXPECT_TRUE(rig.screen().banners().empty());
}

// ---- the standalone rewarded button ----

TEST(RewardedAdsButtonTest, IsTappableOnlyWhileItsPlacementIsLoadedAndGrantsNothing) {
    AdsRig rig;
    rig.Install();
    // A RewardManager is present on purpose: zero coins at the end then shows that the button asks
    // for no grant, not merely that there was nobody to pay.
    rig.engine.CreateObject("Rewards").Add<RewardManager>();
    engine::SceneObject& object = rig.engine.CreateObject("Watch");
    auto& button = object.Add<engine::Button>();
    RewardedAdsButton* made = nullptr;
    {
        // Fields assigned inside the scope are in place before the component's startup code reads
        // them. That is why _adUnitId already equals the Android id right after the scope closes.
        engine::Engine::ConstructionScope scene(rig.engine);
        made = &object.Add<RewardedAdsButton>();
        made->_showAdButton = button;
        made->_androidAdUnitId = "second/rewarded/test";
    }
    RewardedAdsButton& ads = *made;
    EXPECT_EQ(ads._adUnitId, "second/rewarded/test");
    EXPECT_FALSE(button.interactable);
    // No SecondNetworkScript exists in this test, so the network is started by hand before
    // anything is loaded.
    rig.services().secondAds().Start("rig/second-game", true, nullptr);

    ads.LoadAd();
    rig.Run(2.0);
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(button.Press());
    // The press itself turns the button off, before the ad is even on screen, so a second quick
    // tap cannot ask for another show.
    EXPECT_FALSE(button.interactable);
    rig.Run(0.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->unit, "second/rewarded/test");

    rig.Run(AdsRig::kSecondShow + AdsRig::kSecondLoad + 0.2);
    EXPECT_TRUE(button.interactable) << "loaded again after the view";
    // The placement has loaded twice by now. If each load added a listener and kept the earlier
    // one, the count would be 2 and one tap would ask for two shows.
    EXPECT_EQ(button.onClick.listenerCount(), 1u) << "one tap, one ad";
    EXPECT_EQ(PlayerProfile(rig.engine.settings()).Coins(), 0);

    rig.engine.DestroyAtOnce(object);
}

TEST(RewardedAdsButtonTest, AFailedShowMakesTheButtonTappableOnceAnAdIsLoadedAgain) {
    AdsRig rig;
    rig.Install();
    engine::SceneObject& object = rig.engine.CreateObject("Watch");
    auto& button = object.Add<engine::Button>();
    auto& ads = object.Add<RewardedAdsButton>();
    ads._showAdButton = button;
    // There is no construction scope here, so the test writes the id straight into _adUnitId, the
    // field that loading and showing use.
    ads._adUnitId = "second/rewarded/test";
    rig.services().secondAds().Start("rig/second-game", true, nullptr);
    ads.LoadAd();
    rig.Run(2.0);
    ASSERT_TRUE(button.interactable);

    // A made-up full-screen item occupies the screen. The button's own ad stays loaded, so the
    // press is accepted and the refusal comes only at show time.
    services::AdScreenItem other;
    other.fullScreen = true;
    const int covering = rig.screen().Add(other);  // the network refuses to show over it
    EXPECT_TRUE(button.Press());
    rig.Run(0.2);
    EXPECT_TRUE(rig.engine.log().Contains("Error showing Ad Unit second/rewarded/test: already showing"));
    rig.screen().Remove(covering);
    // The press turned the button off, and a finished load turns it on again. Without a new load
    // after the failed show it would stay off.
    rig.Run(AdsRig::kSecondLoad + 0.2);
    EXPECT_TRUE(button.interactable) << "not dead for good";
    EXPECT_TRUE(button.Press());
    rig.Run(0.2);
    ASSERT_NE(rig.fullScreen(), nullptr);
    EXPECT_EQ(rig.fullScreen()->unit, "second/rewarded/test");
}

// ---- share, store panel ----

TEST(ShareAppTest, SharesTheTextFromTheStoreLinksUnlessTheSceneSetsOne) {
    AdsRig rig;
    StoreLinks::Resources().Register(StoreLinks::kResourceName, Links());
    auto& share = rig.engine.CreateObject("Share").Add<ShareApp>();
    // The component's own fields are left as created, so both the subject and the text have to
    // come from the registered links.
    share.shareText();
    const auto& shares = rig.engine.System<engine::Platform>().shareRequests();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].subject, "Sector Clear");
    EXPECT_EQ(shares[0].text, "Play it: https://store.example.com/sectorclear");
}

// Builds a canvas holding Home, Guns and a closed Store with three pages and three tab highlights.
// The tests open and close the store by activating its object, as the game's controls would.
class ShopPanelTest : public ::testing::Test {
protected:
    ShopPanelTest() {
        StoreLinks::Resources().Register(StoreLinks::kResourceName, Links());
        engine::SceneObject& ui = rig.engine.CreateObject("Canvas");
        canvas = &ui.Add<engine::Canvas>();
        home = &rig.engine.CreateObject("Home", &ui);
        guns = &rig.engine.CreateObject("Guns", &ui);
        store = &rig.engine.CreateObject("Store", &ui);
        store->Activate(false);
        // The scope lasts to the end of the constructor, so the panel's startup code sees its
        // canvas, its home panel and both lists already filled.
        engine::Engine::ConstructionScope scene(rig.engine);
        shop = &store->Add<shopPanelScript>();
        shop->canvas = canvas;
        shop->mainmenupanel = home;
        // Page i and highlight i belong together: Showing reads both lists with the same index, so
        // they must have equal length.
        for (int i = 0; i < 3; ++i) {
            shop->ShopAll_panels.emplace_back(&rig.engine.CreateObject("Page" + std::to_string(i), store));
            shop->selected_imgs.emplace_back(&rig.engine.CreateObject("Tab" + std::to_string(i), store));
        }
    }
    // Which pages and highlights are showing.
    std::string Showing() const {
        // Two characters per tab, P for an active page and T for an active highlight. With only
        // the second tab selected the result is "--PT--".
        std::string shown;
        for (std::size_t i = 0; i < shop->ShopAll_panels.size(); ++i) {
            shown += shop->ShopAll_panels[i]->active() ? "P" : "-";
            shown += shop->selected_imgs[i]->active() ? "T" : "-";
        }
        return shown;
    }

    AdsRig rig;
    engine::Canvas* canvas = nullptr;
    engine::SceneObject* home = nullptr;
    engine::SceneObject* guns = nullptr;
    engine::SceneObject* store = nullptr;
    shopPanelScript* shop = nullptr;
};

TEST_F(ShopPanelTest, OpensOnTheSecondTabEveryTime) {
    store->Activate(true);
    EXPECT_EQ(Showing(), "--PT--");
    shop->shopBtns(2);
    EXPECT_EQ(Showing(), "----PT");
    // Valid indexes here are 0 to 2. Index 5 clears the current selection without reading past the
    // lists, and reopening the store then starts from the second tab again.
    shop->shopBtns(5);
    EXPECT_EQ(Showing(), "------") << "a tab that does not exist shows nothing";
    store->Activate(false);
    store->Activate(true);
    EXPECT_EQ(Showing(), "--PT--");
}

TEST_F(ShopPanelTest, BackReturnsHomeWhenHomeIsUpAndPutsTheCanvasInCameraSpace) {
    shop->set_prevpanelByPath("Canvas/Guns");
    EXPECT_EQ(shop->prev_panel.get(), guns);
    store->Activate(true);
    // Overlay is set first so that the later check for Camera proves the back button changed it.
    canvas->space = engine::CanvasSpace::Overlay;
    // Guns was remembered as the return panel and is closed here. It must stay closed, because an
    // active home panel takes its place.
    guns->Activate(false);
    shop->back_btn_pressed();
    EXPECT_EQ(shop->prev_panel.get(), home) << "home was up: it wins";
    EXPECT_TRUE(rig.engine.log().Contains("Active Mainmenu"));
    EXPECT_FALSE(guns->active());
    EXPECT_FALSE(store->active());
    EXPECT_EQ(canvas->space, engine::CanvasSpace::Camera);

    home->Activate(false);
    // The first back press replaced the remembered panel with home, so it is set again. With home
    // closed, the remembered panel is the one that opens.
    shop->set_prevpanel(guns);
    store->Activate(true);
    shop->back_btn_pressed();
    EXPECT_TRUE(guns->active());
}

TEST_F(ShopPanelTest, TheReturnPanelIsFoundThoughItIsClosed) {
    home->Activate(false);
    guns->Activate(false);  // the opening control closes its panel first
    // Both panels are inactive at this point, so a lookup that skipped inactive objects would find
    // nothing and closing the store would leave an empty screen.
    shop->set_prevpanelByPath("Canvas/Guns");
    EXPECT_EQ(shop->prev_panel.get(), guns);
    store->Activate(true);
    shop->back_btn_pressed();
    EXPECT_TRUE(guns->active()) << "closing the store leaves a panel open";
    EXPECT_FALSE(store->active());

    shop->set_prevpanelByPath("Canvas/Nowhere");
    EXPECT_EQ(shop->prev_panel.get(), guns) << "an unknown path keeps the last one";
}

TEST_F(ShopPanelTest, PromotionButtonsOpenTheirStorePages) {
    shop->OpenPromoGame3();
    // The method names count from one and the list from zero: OpenPromoGame3 opens promoGames[2],
    // the address ending in "three". The calls are out of order so that a fixed sequence could not
    // pass.
    shop->OpenPromoGame1();
    // The cast is unchecked and relies on the rig's platform holding a RecordingUrlOpener.
    auto& opener = static_cast<engine::RecordingUrlOpener&>(rig.engine.System<engine::Platform>().urlOpener());
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://store.example.com/three", "https://store.example.com/one"}));
}

// ---- reward forwarding and the medium rectangle ----

TEST(RewaredAdsEventsTest, ForwardsPrimaryRewardsWhileEnabledFromOneSecondOn) {
    AdsRig rig;
    AdsManager& ads = rig.MakeFacade();
    engine::SceneObject& panel = rig.engine.CreateObject("Panel");
    auto& events = panel.Add<RewaredAdsEvents>();
    int grants = 0;
    events.onRewardedAdsDisplayed.AddListener(events, [&] { ++grants; });

    // 0.9 s falls short of the one-second delay and the 0.2 s after it passes it, so the
    // subscription has to appear between the two checks.
    rig.Run(0.9);
    EXPECT_TRUE(ads.OnUserEarnedReward.empty()) << "not before 1 s";
    rig.Run(0.2);
    ads.OnUserEarnedReward.Emit();
    EXPECT_EQ(grants, 1);

    // Closing the panel ends the subscription at once: the second Emit leaves the count at 1 and
    // the facade's event has no listeners.
    panel.Activate(false);
    ads.OnUserEarnedReward.Emit();
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(ads.OnUserEarnedReward.empty());

    // Open for 0.5 s, then closed for 1.0 s: 1.5 s after opening, the delayed subscription would
    // have happened if closing had not cancelled it.
    panel.Activate(true);
    rig.Run(0.5);
    panel.Activate(false);
    rig.Run(1.0);
    EXPECT_TRUE(ads.OnUserEarnedReward.empty()) << "closed before its second: never subscribed";
}

TEST(BigBannerAdTest, ShowsTheMediumRectangleWhileItsPanelIsOpen) {
    AdsRig rig;
    AdsManager& ads = rig.MakeFacade();
    // The facade is handed the backdrop manager directly. Its nativeHeight is how the test sees
    // whether room is reserved for the rectangle.
    ads.bannerBGScript = &rig.engine.CreateObject("Backdrops").Add<BannerBgManager>();
    rig.Run(2.0);
    engine::SceneObject& panel = rig.engine.CreateObject("Panel");
    // Closed before the component is added, so the banner is requested only when the panel opens,
    // after adPosition has been set.
    panel.Activate(false);
    auto& big = panel.Add<BigBannerAd>();
    big.adPosition = services::BannerPlace::BottomLeft;

    panel.Activate(true);
    rig.Run(AdsRig::kLoad + 0.2);
    EXPECT_EQ(BigBannerAd::instance.get(), &big);
    ASSERT_EQ(rig.screen().banners().size(), 1u);
    EXPECT_EQ(rig.screen().banners()[0].position, services::BannerPlace::BottomLeft);
    EXPECT_GT(ads.bannerBGScript->nativeHeight, 0);

    // Closing takes the banner down and returns the reserved height to 0 without waiting for a
    // frame.
    panel.Activate(false);
    EXPECT_TRUE(rig.screen().banners().empty());
    EXPECT_EQ(ads.bannerBGScript->nativeHeight, 0);
}

}  // namespace
}  // namespace game
