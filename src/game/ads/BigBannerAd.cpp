/*
 * Shows a banner for as long as a panel is active and also offers BigBanner for a button. Both
 * paths run PickSize first, which turns the bannerstyle set in the scene into size, then put
 * adPosition into AdsManager before calling it. Without an AdsManager they do nothing.
 */
#include "game/ads/BigBannerAd.h"

#include <fmt/format.h>

#include "engine/scene/ComponentRegistration.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerBgManager.h"

namespace game {

void BigBannerAd::OnBegin() { instance = this; }

// A style value outside the three cases leaves size as it was, at first the Rectangle from the
// header.
void BigBannerAd::PickSize() {
    switch (bannerstyle) {
        case adsize::banner:
            size = services::BannerSize::Standard();
            break;
        case adsize::smartbanner:
            size = services::BannerSize::FullWidth();
            break;
        case adsize::bigbanner:
            size = services::BannerSize::Rectangle();
            break;
    }
    log().Debug(fmt::format("Big banner size {}x{}", size.width, size.height));
}

void BigBannerAd::OnActivate() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    PickSize();
    ads->bigBanneradPosition = adPosition;
    ads->Show_Big_Banner();
}

// bannerBGScript is optional, so the background is tested apart from the banner itself.
void BigBannerAd::OnDeactivate() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    ads->DestorybIGBanner();
    if (ads->bannerBGScript) ads->bannerBGScript->DestroyNativeG();
}

void BigBannerAd::BigBanner() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    PickSize();
    ads->bigBanneradPosition = adPosition;
    if (ads->bannerBGScript) ads->bannerBGScript->SetDefaultNativeSize();
    ads->RequestBanner(size, adPosition);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::BigBannerAd, "BigBannerAd") {
    SC_FIELD(adPosition);
    SC_FIELD(bannerstyle);
    SC_METHOD(BigBanner);
}
