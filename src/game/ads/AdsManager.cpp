// The ads facade, in sections:
//   creation           ids, networks and remote switches set up once per run
//   foreground         the app-open ad when the player comes back
//   overlays           full-screen ads take taps and sound from the game while up
//   interstitials      load, show, fresh request after a close or a refused show
//   rewarded           load, show, the grant on a completed view
//   second network     its answers routed to the same grants
//   app-open ad        load and show at start-up
//   banners            placements, sizes and the backdrop

#include "game/ads/AdsManager.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "game/ads/BannerBgManager.h"
#include "game/ads/SecondNetworkScript.h"
#include "services/Services.h"
#include "services/primary/AppLifecycle.h"
#include "services/second/SecondAdNetwork.h"

namespace game {

using services::AdFailure;
using services::BannerPlace;
using services::BannerSize;

// ---- creation ----

void AdsManager::OnCreate() {
    // The manager created last takes the pointer over from an earlier one.
    Instance = this;
    std::string error;
    // Load rather than Instance: this asks the folder even when an asset is already loaded, and
    // the result becomes the one Instance returns from then on.
    adsIds = AdsIDS::Load(AdsIDS::kResourceName, error);
    if (!adsIds) log().Error("Ads stay disabled: " + error);
    if (adsIds) ReportBadIds(*adsIds);
    engine().KeepAcrossScenes(object());
}

void AdsManager::OnActivate() {
    if (adsIds) {
        // Has to come before the starts below: the second network is started with the SecondAdsID
        // and SecondTestAds copied here.
        TakeIds();
        adsEnabled = adsIds->adsEnabled;
        showAppOpen = adsIds->OpenApp;
    }
    if (!adsEnabled) return;
    // The callback is empty because nothing here waits for the answer; OnBegin calls Start again
    // with one when the app-open ad is wanted.
    if (PrimaryOn()) Backends().primaryAds().Start({});
    if (SecondOn()) Backends().secondAds().Start(SecondAdsID, SecondTestAds, this);
}

// A bad id turns off just the ads it names (a missing application or game id: every ad
// of its network), and is said once, here.
void AdsManager::ReportBadIds(const AdsIDS& ids) {
    for (const std::string& problem : ids.badIds) {
        log().Warning(fmt::format("\"{}\" {}; the ads of that id are off", AdsIDS::kResourceName, problem));
    }
}

// Copies the ids to use into the manager's own fields, from which the requests below take them.
// With TestAds on, the primary network's ids come from the service configuration and the asset's
// own are ignored.
void AdsManager::TakeIds() {
    const AdsIDS& ids = *adsIds;
    if (ids.TestAds) {
        const services::PrimaryTestIds& test = Backends().config().primary.testIds;
        appID = test.app;
        // One test id stands in for several units, so with TestAds on a standard and a big banner
        // request the same unit, as do the normal and the static interstitial.
        bannerID = bigBannerID = adeptiveBannerID = test.banner;
        intertestialID = staticIntertestialID = test.interstitial;
        rewadedAdId = test.rewarded;
        appOpenId = test.appOpen;
    } else {
        appID = ids.appID;
        bannerID = ids.bannerID;
        bigBannerID = ids.bigBannerID;
        adeptiveBannerID = ids.adeptiveBannerID;
        intertestialID = ids.intertestialID;
        staticIntertestialID = ids.staticIntertestialID;
        rewadedAdId = ids.rewadedAdId;
        appOpenId = ids.appOpenID;
    }
    // The second network has no separate test ids: its game id and placements come from the asset
    // in both modes, and TestAds reaches it only as the SecondTestAds flag given to Start.
    SecondAdsID = ids.SecondAdsID;
    InterstialsAdsPlaceMentID = ids.InterstialPlaceMentID;
    RewardedPlacementId = ids.RewardedPlacementId;
    _adUnitId = RewardedPlacementId;
    SecondTestAds = ids.TestAds;
}

// Makes the first requests so that later shows can find an ad waiting. The primary network's
// rewarded ad is not among them; RequestRewardedVideo asks for that one.
void AdsManager::OnBegin() {
    if (!adsEnabled) return;
    RequestInterstitial();
    RequestStaticInterstitial();
    services::SecondAdNetwork& second = Backends().secondAds();
    if (SecondOn(InterstialsAdsPlaceMentID)) second.Load(InterstialsAdsPlaceMentID, this);
    if (SecondOn(RewardedPlacementId)) second.Load(RewardedPlacementId, this);
    if (showAppOpen && PrimaryOn()) {
        // The answer may come after this component is gone, so the callback holds a Ref and tests
        // it instead of using a plain this. Foreground changes are listened to only from that
        // answer on.
        Backends().primaryAds().Start([self = engine::Ref<AdsManager>(this)](const services::StartResult&) {
            if (self) self->SubscribeAppState();
        });
    }
}

// Ads on show have been moved out of their slots into shown_, which is swept once a frame.
void AdsManager::OnFrame() { shown_.Sweep(); }

void AdsManager::OnRemove() {
    // The app state handler captures a plain this, so the subscription must not outlive the
    // component.
    appStateSubscription_.End();
    // A newer manager may have taken the pointer over in its OnCreate; that one must stay
    // reachable.
    if (Instance == this) Instance = nullptr;
}

services::Services& AdsManager::Backends() const { return engine().System<services::Services>(); }

bool AdsManager::Reachable() const { return Backends().reachability().IsReachable(); }

// ---- foreground ----

void AdsManager::SubscribeAppState() {
    appStateSubscription_ =
        Backends().appState().Changed.Subscribe([this](services::AppState state) { OnAppStateChanged(state); });
}

void AdsManager::OnAppStateChanged(services::AppState state) {
    // Offline, the app-open ad is not even tried, so its overlay does not cover the game for
    // nothing.
    if (state == services::AppState::Foregrounded && Reachable()) ShowAppOpen();
}

// ---- overlays ----

void AdsManager::ShowOverlay(const engine::Ref<engine::SceneObject>& overlay, bool show) {
    // An overlay that is unset or already gone is skipped, so the routines run the same without
    // one.
    if (overlay) overlay->Activate(show);
}

// Choice 0 shows the primary network's interstitial and 1 the second network's. The overlay goes
// up first and comes down after a second wait, whether or not an ad appeared in between.
engine::Routine AdsManager::WaitForAd(int choice) {
    ShowOverlay(AdsBreak, true);
    co_await engine::WaitRealSeconds(kBreakSeconds);
    if (choice == 0) {
        // The slot may have changed during the wait, so ShowUnit checks it again; with nothing
        // ready the call does nothing and the overlay just runs out.
        MainInterstitial();
    } else if (choice == 1 && SecondNetworkScript::Instance) {
        SecondNetworkScript::Instance->ShowIntertitialSecond();
    }
    co_await engine::WaitRealSeconds(kBreakAfterSeconds);
    ShowOverlay(AdsBreak, false);
}

// Shows a rewarded ad behind its overlay. ShowRewardedAds has just sent a new request, and the
// first wait is the time that request has to be answered.
engine::Routine AdsManager::WaitforRewardAds() {
    ShowOverlay(Adsreward, true);
    co_await engine::WaitRealSeconds(kRewardOverlaySeconds);
    // Decided only after the wait: a primary ad that arrived in time is shown, otherwise the
    // second network gets its turn. For a load that takes longer than kRewardOverlaySeconds, the
    // ad stays in RewardVideo.
    if (IsRewardedLoaded()) {
        // The ad moves to shown_ before it is shown, so a new RequestRewardedVideo, which destroys
        // what RewardVideo holds, cannot destroy the ad on screen.
        shown_.Keep(std::move(RewardVideo)).Show([self = engine::Ref<AdsManager>(this)](const services::Reward&) {
            if (self && !self->OnUserEarnedReward.empty()) self->OnUserEarnedReward.Emit();
        });
    } else {
        ShowSecondRewardedVideo();
    }
    co_await engine::WaitRealSeconds(kOverlayAfterSeconds);
    ShowOverlay(Adsreward, false);
}

// ShowAppOpen starts the load just before this routine, so the first wait doubles as loading time.
// An ad that comes later is kept in the ad field and may serve a later call until it expires.
engine::Routine AdsManager::waitForFeature() {
    ShowOverlay(Adsfeature, true);
    co_await engine::WaitRealSeconds(kAppOpenOverlaySeconds);
    if (IsAdAvailable()) ShowAdIfAvailable();
    co_await engine::WaitRealSeconds(kOverlayAfterSeconds);
    ShowOverlay(Adsfeature, false);
}

// ---- interstitials ----

void AdsManager::ShowInterstialAds() {
    // The primary network has precedence; the second is used only when no primary interstitial is
    // loaded and that network has started. With neither, no routine starts and no overlay appears.
    // The choice is fixed here, before the overlay's wait, and is not switched afterwards.
    if (!adsEnabled) return;
    if (IsInterstitialLoaded()) {
        StartRoutine(WaitForAd(0));
    } else if (Backends().secondAds().started()) {
        StartRoutine(WaitForAd(1));
    }
}

void AdsManager::ShowIntertitialSecond() {
    if (adsEnabled && Backends().secondAds().started()) StartRoutine(WaitForAd(1));
}

void AdsManager::RequestInterstitial() {
    if (adsEnabled) RequestUnit(Unit::Normal);
}

void AdsManager::RequestStaticInterstitial() {
    if (adsEnabled) RequestUnit(Unit::Static);
}

// A new request replaces the unit's handle; an answer to an older request is dropped.
void AdsManager::RequestUnit(Unit unit) {
    const bool normal = unit == Unit::Normal;
    const std::string& id = normal ? intertestialID : staticIntertestialID;
    // Returning before the counter moves leaves the current handle, and any request still under
    // way, untouched.
    if (!PrimaryOn(id)) return;
    std::unique_ptr<services::InterstitialAd>& slot = normal ? interstitial : staticinterstitial;
    // The number ties an answer to its request. If request 1 is still loading when a second call
    // makes the counter 2, the answer carrying 1 no longer matches in OnUnitLoaded. Each unit has
    // its own counter, so a static request does not cancel a normal one.
    const std::uint64_t request = ++(normal ? interstitialRequest_ : staticRequest_);
    if (slot) slot->Destroy();
    slot.reset();
    Backends().primaryAds().LoadInterstitial(
        id, {},
        [self = engine::Ref<AdsManager>(this), unit, request](std::unique_ptr<services::InterstitialAd> loaded,
                                                              std::optional<AdFailure> error) {
            if (self) self->OnUnitLoaded(unit, request, std::move(loaded), error);
        });
}

void AdsManager::OnUnitLoaded(Unit unit, std::uint64_t request, std::unique_ptr<services::InterstitialAd> loaded,
                              const std::optional<AdFailure>& error) {
    const bool normal = unit == Unit::Normal;
    // Returning here also frees the outdated ad, since this function owns it through loaded.
    if (request != (normal ? interstitialRequest_ : staticRequest_)) return;
    // A failure leaves the slot empty and asks for nothing new; the unit stays without an ad until
    // the next request.
    if (error || !loaded) {
        log().Debug("HandleFailedToReceiveAd event received with message: " + (error ? error->message : ""));
        return;
    }
    loaded->Shown.Subscribe(*this, [this] { log().Debug("HandleAdOpened event received"); });
    // The handlers capture the unit, not the handle: by the time the ad closes it has left the
    // slot, and the unit is all that is needed to request the next one.
    loaded->Closed.Subscribe(*this, [this, unit] { OnUnitClosed(unit); });
    loaded->ShowFailed.Subscribe(*this, [this, unit](const AdFailure& e) { OnUnitShowFailed(unit, e); });
    (normal ? interstitial : staticinterstitial) = std::move(loaded);
    log().Debug("HandleAdLoaded event received");
}

void AdsManager::OnUnitClosed(Unit unit) {
    if (ReplaceUnit(unit)) log().Debug("HandleAdClosed event received");
}

// A refused ad is used up as surely as a shown one: without a fresh request no
// interstitial of that unit would show for the rest of the run.
void AdsManager::OnUnitShowFailed(Unit unit, const AdFailure& error) {
    log().Debug("Interstitial failed to show: " + error.message);
    ReplaceUnit(unit);
}

// Requests the next ad of a used-up unit and tells whether it did. With SingelInterstialRequest on
// it does nothing, so further ads come only from explicit calls to RequestInterstitial or
// RequestStaticInterstitial.
bool AdsManager::ReplaceUnit(Unit unit) {
    if (adsIds && adsIds->SingelInterstialRequest) return false;
    RequestUnit(unit);
    return true;
}

// Takes the slot by reference because showing empties it: a second call before the next load
// finishes finds null and returns. An ad that is not ready stays in its slot.
void AdsManager::ShowUnit(std::unique_ptr<services::InterstitialAd>& unit) {
    if (!adsEnabled || !unit || !unit->ready()) return;
    // Moved out before Show because closing or refusal leads to RequestUnit, which destroys
    // whatever is in the slot; that must not be the ad whose event is being handled.
    shown_.Keep(std::move(unit)).Show();
}

// These three show at once, without the overlay and waits of WaitForAd, and do nothing when the
// slot has no ready ad.
void AdsManager::MainInterstitial() { ShowUnit(interstitial); }
void AdsManager::StaticMainInterstitial() { ShowUnit(staticinterstitial); }
void AdsManager::ShowInterstialStaticAds() { ShowUnit(staticinterstitial); }

// ---- rewarded ----

void AdsManager::RequestRewardedVideo() {
    // With the primary unit off the reward routine falls back to the second network.
    if (!adsEnabled || !PrimaryOn(rewadedAdId)) return;
    // Numbered like the interstitial requests: an answer counts only while it belongs to the
    // newest request.
    const std::uint64_t request = ++rewardedRequest_;
    if (RewardVideo) RewardVideo->Destroy();
    RewardVideo.reset();
    Backends().primaryAds().LoadRewarded(rewadedAdId, {},
                                         [self = engine::Ref<AdsManager>(this), request](
                                             std::unique_ptr<services::RewardedAd> loaded, std::optional<AdFailure> error) {
                                             if (self) self->OnRewardedLoaded(request, std::move(loaded), error);
                                         });
}

void AdsManager::OnRewardedLoaded(std::uint64_t request, std::unique_ptr<services::RewardedAd> loaded,
                                  const std::optional<AdFailure>& error) {
    // Tested before the flag is touched, so a late failure of an older request cannot clear
    // Isloadrewarded for a newer ad.
    if (request != rewardedRequest_) return;
    if (error || !loaded) {
        Isloadrewarded = false;
        log().Debug("HandleRewardedAdFailedToLoad event received with message: " + (error ? error->message : ""));
        return;
    }
    // The handlers are attached while the ad is still local, so they are in place before anything
    // can show it through RewardVideo.
    loaded->Shown.Subscribe(*this, [this] { log().Debug("HandleRewardedAdOpening event received"); });
    loaded->ShowFailed.Subscribe(*this, [this](const AdFailure& e) {
        Isloadrewarded = false;
        log().Debug("HandleRewardedAdFailedToShow event received with message: " + e.message);
    });
    loaded->Closed.Subscribe(*this, [this] { log().Debug("HandleRewardedAdClosed event received"); });
    RewardVideo = std::move(loaded);
    Isloadrewarded = true;
    log().Debug("HandleRewardedAdLoaded event received");
}

void AdsManager::ShowRewardedAds() {
    if (!adsEnabled || !Reachable()) return;
    RequestRewardedVideo();
    // The flag tells how the last load went; the fresh one answers only later.
    if (Isloadrewarded) StartRoutine(WaitforRewardAds());
}

// Shows the loaded rewarded ad directly, without the overlay and without falling back to the
// second network. It makes no new request either, so the next ad needs a call to
// RequestRewardedVideo.
void AdsManager::ShowPrimaryRewardAds() {
    if (!adsEnabled || !IsRewardedLoaded()) return;
    shown_.Keep(std::move(RewardVideo)).Show([self = engine::Ref<AdsManager>(this)](const services::Reward&) {
        // The reward can arrive after the manager has been removed, hence the test of self before
        // its listeners are told.
        if (self && !self->OnUserEarnedReward.empty()) self->OnUserEarnedReward.Emit();
    });
}

// Passes this as the listener, so the end of the view comes back through ShowEnded. Without a
// usable placement it silently does nothing.
void AdsManager::ShowSecondRewardedVideo() {
    if (adsEnabled && SecondOn(RewardedPlacementId)) Backends().secondAds().Show(RewardedPlacementId, this);
}

// ---- the second network's answers ----

void AdsManager::Started() { log().Debug("Second ad network initialization complete."); }

void AdsManager::StartFailed(services::StartError error, const std::string& message) {
    log().Debug(fmt::format("Second ad network initialization failed: {} - {}", services::ToString(error), message));
}

void AdsManager::PlacementLoaded(const std::string& placementId) { log().Debug("Ad Unit loaded: " + placementId); }

void AdsManager::PlacementLoadFailed(const std::string& placementId, services::PlacementLoadError error,
                                     const std::string& message) {
    log().Debug(fmt::format("Error loading Ad Unit: {} - {} - {}", placementId, services::ToString(error), message));
}

void AdsManager::ShowFailed(const std::string& placementId, services::PlacementShowError error, const std::string& message) {
    log().Debug(fmt::format("Error showing Ad Unit {}: {} - {}", placementId, services::ToString(error), message));
}

void AdsManager::ShowStarted(const std::string&) {}
void AdsManager::ShowClicked(const std::string&) {}

void AdsManager::ShowEnded(const std::string& placementId, services::ShowResult state) {
    // Nothing is granted here: the placement and the result both go to secondRewarded_, so an
    // ended view is not taken for a completed one at this point.
    secondRewarded_.ViewEnded(placementId, state);
}

// Loads the same placement as OnBegin, as TakeIds sets _adUnitId to RewardedPlacementId.
void AdsManager::LoadSecondRewarded() { Backends().secondAds().Load(_adUnitId, this); }

// ---- app-open ad ----

void AdsManager::ShowAppOpen() {
    if (!PrimaryOn(appOpenId)) return;  // no overlay for an ad that can never come
    // The load starts before the routine so that the overlay's wait is spent loading.
    LoadAd();
    StartRoutine(waitForFeature());
}

// Unlike the interstitial and rewarded requests, these carry no number: whichever load succeeds
// last provides the ad.
void AdsManager::LoadAd() {
    if (!PrimaryOn(appOpenId)) return;
    Backends().primaryAds().LoadAppOpen(
        appOpenId, services::ScreenOrientation::Landscape, {},
        [self = engine::Ref<AdsManager>(this)](std::unique_ptr<services::OpeningAd> loaded, std::optional<AdFailure> error) {
            if (self) self->OnAppOpenLoaded(std::move(loaded), error);
        });
}

void AdsManager::OnAppOpenLoaded(std::unique_ptr<services::OpeningAd> loaded, const std::optional<AdFailure>& error) {
    // After a failed load, an ad from an earlier one stays in place and can still be shown until
    // it expires.
    if (error || !loaded) {
        log().Debug(fmt::format("Failed to load the ad. (reason: {})", error ? error->message : ""));
        return;
    }
    ad = std::move(loaded);
    log().Debug("App open ad loaded");
    // IsAdAvailable measures the ad's age from this moment, so it must be set together with the
    // ad.
    loadTime = engine().clock().UtcNow();
}

bool AdsManager::IsAdAvailable() const {
    if (!ad) return false;
    // The ratio of 3600 makes the count fractional hours: an ad loaded 90 minutes ago gives 1.5.
    // At exactly kAppOpenExpiryHours the ad already counts as expired.
    const std::chrono::duration<double, std::ratio<3600>> age = engine().clock().UtcNow() - loadTime;
    return age.count() < kAppOpenExpiryHours;
}

void AdsManager::ShowAdIfAvailable() {
    // The age is tested again because scenes can call this directly, without waitForFeature. A
    // second app-open ad is refused while one is on screen.
    if (!IsAdAvailable() || isShowingAd) return;
    // The move empties the ad field, so this ad cannot be shown twice; the reference reaches the
    // same ad, now held in shown_.
    services::OpeningAd& showing = shown_.Keep(std::move(ad));
    // All handlers are attached before Show at the end, so that none of its events is missed.
    showing.Closed.Subscribe(*this, [this] {
        log().Debug("Closed app open ad");
        isShowingAd = false;
    });
    showing.ShowFailed.Subscribe(
        *this, [this](const AdFailure& e) { log().Debug(fmt::format("Failed to present the ad (reason: {})", e.message)); });
    showing.Shown.Subscribe(*this, [this] {
        log().Debug("Displayed app open ad");
        // Set when the ad reports itself shown, not when Show is called, and cleared again when it
        // closes.
        isShowingAd = true;
    });
    showing.Impression.Subscribe(*this, [this] { log().Debug("Recorded ad impression"); });
    showing.Paid.Subscribe(*this, [this](const services::Revenue& value) {
        log().Debug(fmt::format("Received paid event. (currency: {}, value: {}", value.currency, value.micros));
    });
    showing.Show();
}

// ---- banners ----

void AdsManager::SubscribeBanner(services::Banner& banner) {
    // The handlers only write to the log. Callers attach them before LoadAd so that the answer to
    // the load is caught.
    banner.Loaded.Subscribe(*this, [this] { log().Debug("HandleAdLoaded event received"); });
    banner.LoadFailed.Subscribe(
        *this, [this](const AdFailure& e) { log().Debug("HandleFailedToReceiveAd event received with message: " + e.message); });
    banner.Shown.Subscribe(*this, [this] { log().Debug("HandleAdOpened event received"); });
    banner.Closed.Subscribe(*this, [this] { log().Debug("HandleAdClosed event received"); });
}

void AdsManager::TopBannerPrimary() {
    if (!adsEnabled || !PrimaryOn(bannerID)) return;
    // Done after the checks above, so a call that cannot create a banner leaves the present one on
    // screen.
    DestoryBanner();
    bannerView = Backends().primaryAds().CreateBanner(bannerID, BannerSize::Standard(), smallBanneradPosition);
    if (Reachable() && bannerBGScript) bannerBGScript->SetDefaultBannerSize();
    SubscribeBanner(*bannerView);
    bannerView->LoadAd({});
}

void AdsManager::RequestBanner(BannerSize size, BannerPlace position) {
    if (!adsEnabled) return;
    // The size chooses the unit: the standard size uses bannerID and any other size bigBannerID.
    // Either way the banner goes into bannerView, so it replaces the small or adaptive one and not
    // the one from Show_Big_Banner.
    const std::string& unit = size == BannerSize::Standard() ? bannerID : bigBannerID;
    if (!PrimaryOn(unit)) return;
    log().Debug(fmt::format("{} {}x{} {}", unit, size.width, size.height, services::ToString(position)));
    DestoryBanner();
    bannerView = Backends().primaryAds().CreateBanner(unit, size, position);
    SubscribeBanner(*bannerView);
    bannerView->LoadAd({});
}

void AdsManager::TopAdeptiveBanner() {
    if (!adsEnabled) return;
    // Removes the present banner even when the adaptive unit turns out to be off;
    // RequestAdeptiveBanner called by itself would leave it in place in that case.
    DestoryBanner();
    RequestAdeptiveBanner();
}

// Gives testId only when an asset is loaded and its TestAds is on; with no asset at all the result
// is id.
std::string AdsManager::TestOr(const std::string& testId, const std::string& id) const {
    return adsIds && adsIds->TestAds ? testId : id;
}

void AdsManager::RequestAdeptiveBanner() {
    const std::string unit =
        TestOr(Backends().config().primary.testIds.banner, adsIds ? adsIds->adeptiveBannerID : adeptiveBannerID);
    if (!PrimaryOn(unit)) return;
    DestoryBanner();
    services::PrimaryAdNetwork& primary = Backends().primaryAds();
    // The height is not fixed as with the standard banner: the network works out a size for the
    // full width, and the banner is created with it.
    const BannerSize size = primary.AdaptiveBannerSize(BannerSize::kFullWidth);
    bannerView = primary.CreateBanner(unit, size, adeptiveBanneradPosition);
    // The Loaded handler below needs the banner for its measurements. It captures a reference to
    // the banner object itself, which stays valid when bannerView is moved or reset to another, as
    // long as that object lives.
    services::Banner& banner = *bannerView;
    banner.Loaded.Subscribe(*this, [this, &banner] {
        log().Debug("HandleAdLoaded event received");
        log().Debug(fmt::format("Ad Height: {}, width: {}", banner.heightPixels(), banner.widthPixels()));
    });
    banner.Shown.Subscribe(*this, [this] { log().Debug("HandleAdOpened event received"); });
    banner.Closed.Subscribe(*this, [this] { log().Debug("HandleAdClosed event received"); });
    banner.LoadAd({});
    // The backdrop takes its size from the banner, so the banner has to exist first; the standard
    // banner's backdrop needs no such argument.
    if (Reachable() && bannerBGScript) bannerBGScript->SetAdaptivBannerSize(banner);
}

// The big banner has its own slot, bigbannerview, and its own backdrop, so it can be up at the
// same time as a small or adaptive one.
void AdsManager::Show_Big_Banner() {
    if (!PrimaryOn(bigBannerID)) return;
    if (Reachable() && bannerBGScript) bannerBGScript->SetDefaultNativeSize();
    // The old banner is told to go explicitly; the assignment below then frees its handle.
    if (bigbannerview) bigbannerview->Destroy();
    bigbannerview = Backends().primaryAds().CreateBanner(bigBannerID, BannerSize::Rectangle(), bigBanneradPosition);
    SubscribeBanner(*bigbannerview);
    bigbannerview->LoadAd({});
}

void AdsManager::DestoryBanner() {
    // Harmless without a banner, which is why callers use it freely, even twice in a row as
    // TopAdeptiveBanner does. It leaves the backdrop alone, since most callers put up another
    // banner at once.
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

void AdsManager::DestorySmallBanner() {
    DestoryBanner();
    // The slot may have held a standard or an adaptive banner, and nothing records which, so both
    // backdrops are removed. This happens even when no banner was up.
    if (bannerBGScript) {
        bannerBGScript->DestroyBannerBG();
        bannerBGScript->DestroyAdaptiveBannerBG();
    }
}

void AdsManager::DestorybIGBanner() {
    if (bigbannerview) {
        bigbannerview->Destroy();
        bigbannerview.reset();
    }
    // Only the big banner's backdrop goes; those of the small and adaptive banners stay.
    if (bannerBGScript) bannerBGScript->DestroyNativeG();
}

void AdsManager::TopBannerSecond() {
    services::SecondNetworkBanner& banner = Backends().secondAds().Banner();
    // Without an asset the default placement name is used; with one, its value counts even if it
    // is empty.
    const std::string placement = adsIds ? adsIds->placementIdBanner : std::string(AdsIDS::kDefaultBannerPlacement);
    if (!SecondOn(placement)) return;
    // The place is set before Show, so the banner is shown at the top centre.
    banner.SetPosition(services::SecondBannerPlace::TopCentre);
    banner.Show(placement);
}

void AdsManager::DestroyBannerSecond() {
    services::SecondNetworkBanner& banner = Backends().secondAds().Banner();
    // A banner that has not loaded is left alone.
    if (banner.loaded()) banner.Hide(false);
}

}  // namespace game

// Registers what scenes may set and call. No ad unit id is among the fields: those come from the
// settings asset through TakeIds.
SC_REGISTER_COMPONENT(game::AdsManager, "AdsManager") {
    SC_FIELD(AdsBreak);
    SC_FIELD(Adsfeature);
    SC_FIELD(Adsreward);
    SC_FIELD(HasSmartbanner);
    SC_FIELD(showBannerBackground);
    SC_FIELD(bannerBGScript);
    SC_FIELD(smallBanneradPosition);
    SC_FIELD(bigBanneradPosition);
    SC_FIELD(adeptiveBanneradPosition);
    // Each method registered here takes no arguments; RequestBanner, which needs a size and a
    // place, is called from code only.
    SC_METHOD(ShowInterstialAds);
    SC_METHOD(ShowInterstialStaticAds);
    SC_METHOD(RequestInterstitial);
    SC_METHOD(RequestStaticInterstitial);
    SC_METHOD(MainInterstitial);
    SC_METHOD(StaticMainInterstitial);
    SC_METHOD(ShowIntertitialSecond);
    SC_METHOD(ShowRewardedAds);
    SC_METHOD(RequestRewardedVideo);
    SC_METHOD(ShowPrimaryRewardAds);
    SC_METHOD(ShowSecondRewardedVideo);
    SC_METHOD(ShowAppOpen);
    SC_METHOD(LoadAd);
    SC_METHOD(ShowAdIfAvailable);
    SC_METHOD(TopBannerPrimary);
    SC_METHOD(TopAdeptiveBanner);
    SC_METHOD(RequestAdeptiveBanner);
    SC_METHOD(Show_Big_Banner);
    SC_METHOD(DestoryBanner);
    SC_METHOD(DestorySmallBanner);
    SC_METHOD(DestorybIGBanner);
    SC_METHOD(TopBannerSecond);
    SC_METHOD(DestroyBannerSecond);
}
