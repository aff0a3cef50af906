/*
 * Paints the backdrops behind ad banners through real engine frames and checks what reaches the
 * immediate GUI. The fixture ties the ad facade and the painter together: the facade holds the
 * switch and the banner position, the painter holds sizes, colours and textures. A test first sets
 * a size on the painter, or has the facade show a banner, then steps a frame and reads the items
 * that frame drew. Sizes and positions therefore have to be in place before that frame, since it
 * is the one that builds a backdrop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "game/ads/AdsRig.h"
#include "game/ads/BannerBgManager.h"
#include "game/ads/SafeArea.h"

namespace game {
namespace {

using testing::AdsRig;

class BannerBgManagerTest : public ::testing::Test {
protected:
    // The facade comes first because MakeFacade also installs the services, and the painter is
    // then hooked to it. The background switch is turned on here, as nothing is painted while it
    // is off.
    BannerBgManagerTest() {
        screen().SetDpi(320);
        ads = &rig.MakeFacade();
        engine::SceneObject& object = rig.engine.CreateObject("Backdrops");
        painter = &object.Add<BannerBgManager>();
        painter->ScreenSafeArea = &object.Add<SafeArea>();
        ads->bannerBGScript = painter;
        ads->showBannerBackground = true;
    }

    engine::Screen& screen() { return rig.engine.System<engine::Screen>(); }
    // Each call steps a frame, so two calls look at two different frames. The result refers to the
    // GUI system's own list; read it before stepping again.
    const std::vector<engine::GuiItem>& Painted() {
        rig.Step();
        return rig.engine.System<engine::ImmediateGui>().items();
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const engine::GuiItem& item : Painted()) {
            if (item.kind == engine::GuiItem::Kind::Label) labels.push_back(item.text);
        }
        return labels;
    }

    AdsRig rig;
    AdsManager* ads = nullptr;
    BannerBgManager* painter = nullptr;
};

TEST_F(BannerBgManagerTest, DefaultSizesFollowTheScreenDensity) {
    painter->SetDefaultBannerSize();
    painter->SetDefaultNativeSize();
    painter->SetDefaultAdaptiveBannerSize();
    EXPECT_FLOAT_EQ(painter->bannerWidht, 640);
    EXPECT_FLOAT_EQ(painter->bannerHeight, 110);
    EXPECT_FLOAT_EQ(painter->nativeWidht, 600);
    EXPECT_FLOAT_EQ(painter->nativeHeight, 510);
    EXPECT_FLOAT_EQ(painter->adaptiveBannerWidht, 1280);
    EXPECT_FLOAT_EQ(painter->adaptiveBannerHeight, 70);
    EXPECT_FLOAT_EQ(painter->defaultNativeHeight, 510);

    // The sizes from the first half are still set, so these calls also show that a setter
    // overwrites an earlier size. Both widths go to the full 1280 of the screen.
    ads->HasSmartbanner = true;
    painter->SetDefaultBannerSize();
    painter->SetDefaultNativeSize();
    EXPECT_FLOAT_EQ(painter->bannerWidht, 1280) << "smart banners take the screen's width";
    EXPECT_FLOAT_EQ(painter->nativeWidht, 1280);
}

TEST_F(BannerBgManagerTest, EachBackdropHasABorderOfThreePixelsOnEverySide) {
    painter->SetDefaultBannerSize();
    const std::vector<engine::GuiItem>& items = Painted();
    // One backdrop gives two items: its texture, then its label.
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].kind, engine::GuiItem::Kind::Texture);
    const engine::Texture& t = *items[0].texture;
    ASSERT_EQ(t.width(), 640);
    ASSERT_EQ(t.height(), 110);
    const engine::Color border = painter->bannerBorderColor;
    const engine::Color fill = painter->BannerColor;
    const int w = t.width(), h = t.height();
    // Samples lie on the middle row and column, away from the corners, so each one tests a single
    // side. For the 640 by 110 texture the right border is columns 639, 638 and 637.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.GetPixel(i, h / 2), border) << "left " << i;
        EXPECT_EQ(t.GetPixel(w - 1 - i, h / 2), border) << "right " << i;
        EXPECT_EQ(t.GetPixel(w / 2, i), border) << "top " << i;
        EXPECT_EQ(t.GetPixel(w / 2, h - 1 - i), border) << "bottom " << i;
    }
    // The first pixel inside each border, columns 3 and 636 and rows 3 and 106, must already be
    // fill; together with the loop above this makes the border exactly three pixels.
    for (auto [x, y] : {std::pair{3, h / 2}, {w - 4, h / 2}, {w / 2, 3}, {w / 2, h - 4}}) {
        EXPECT_EQ(t.GetPixel(x, y), fill) << x << "," << y;
    }
}

TEST_F(BannerBgManagerTest, PaintsInOrderAndReusesEachBackdrop) {
    painter->SetDefaultNativeSize();
    painter->SetDefaultBannerSize();
    painter->SetDefaultAdaptiveBannerSize();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"AD", "AD", "ADVERTISEMENT"}));
    // Labels() has just run a frame, so the texture exists by now and the next frame must keep the
    // same one.
    const auto built = painter->bannerTexture;
    rig.Step();
    EXPECT_EQ(painter->bannerTexture, built) << "built once";

    ads->showBannerBackground = false;
    EXPECT_TRUE(Painted().empty()) << "nothing while the facade's switch is off";
}

TEST_F(BannerBgManagerTest, AClearedAdaptiveBackdropIsNotDrawn) {
    // Two seconds outlast the 0.5 s start of the network and a 1 s load put end to end.
    rig.Run(2.0);
    ads->TopAdeptiveBanner();
    EXPECT_GT(painter->adaptiveBannerHeight, 0) << "sized from the banner";
    EXPECT_EQ(Labels().size(), 1u);
    ads->DestorySmallBanner();
    EXPECT_TRUE(Painted().empty());
    EXPECT_FALSE(painter->adaptiveTexture);
}

TEST_F(BannerBgManagerTest, BackdropsKeepInsideTheSafeArea) {
    screen().SetSafeArea({100, 0, 1180, 700});
    painter->SetDefaultBannerSize();
    ads->smallBanneradPosition = services::BannerPlace::Top;
    // Centred in the safe area, not on the screen: 100 + (1180 - 640) / 2 = 370 from the left.
    EXPECT_EQ(Painted()[0].rect, (engine::Rect{100 + (1180 - 640) / 2.0f, 0, 640, 110}));

    // A backdrop is placed when it is built.
    painter->DestroyBannerBG();
    // With the old backdrop destroyed and the size set again, the next frame builds a new one and
    // reads the new position. It ends at the safe area's lower edge: 700 - 110 = 590.
    painter->SetDefaultBannerSize();
    ads->smallBanneradPosition = services::BannerPlace::BottomRight;
    EXPECT_EQ(Painted()[0].rect, (engine::Rect{1280 - 640, 700 - 110, 640, 110}));
}

TEST_F(BannerBgManagerTest, ASafeAreaChangeIsAppliedAndLogged) {
    painter->Logging = true;
    // A frame with the starting area comes first, so that the next one sees a change.
    rig.Step();
    screen().SetSafeArea({0, 40, 1280, 640});
    rig.Step();
    EXPECT_EQ(painter->LastSafeArea, (engine::Rect{0, 40, 1280, 640}));
    EXPECT_TRUE(
        rig.engine.log().Contains("New safe area applied to Backdrops: x=0, y=40, w=1280, h=640 on full extents w=1280, h=720"));

    // In the editor a simulated device stands in for the screen.
    rig.engine.System<engine::Platform>().SetPlatform(engine::PlatformKind::Workbench);
    BannerBgManager::Sim(rig.engine) = SimDevice::Pixel3XL_LSL;
    rig.Step();
    EXPECT_GT(painter->LastSafeArea.x, 0) << "the notch is on the left";
    EXPECT_EQ(painter->ScreenSafeArea->GetSafeArea(), painter->LastSafeArea);
}

}  // namespace
}  // namespace game
