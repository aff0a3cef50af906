/*
 * Tests the simulated screen: its starting values, what counts as a change, how the safe area is
 * fitted, which values are refused and how automatic orientation is resolved. The tests set values
 * on the Screen system of a new engine and read them back at once, with no step between.
 * changeCount is compared with a value read beforehand, so the tests do not depend on where it
 * starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::ScreenOrientation;

class ScreenTest : public ::testing::Test {
protected:
    Screen& screen() { return engine.System<Screen>(); }
    engine::Engine engine;
};

TEST_F(ScreenTest, StartsAsALandscapeScreenOfDensityOne) {
    EXPECT_EQ(screen().width(), 1280);
    EXPECT_EQ(screen().height(), 720);
    EXPECT_FLOAT_EQ(screen().dpi(), 160.0f);
    EXPECT_EQ(screen().orientation(), ScreenOrientation::Landscape);
    EXPECT_EQ(screen().safeArea(), (Rect{0, 0, 1280, 720}));
}

TEST_F(ScreenTest, SettersChangeTheScreenAndCountOnlyRealChanges) {
    auto changes = screen().changeCount();
    screen().SetResolution(2400, 1080);
    screen().SetDpi(420);
    screen().SetOrientation(ScreenOrientation::LandscapeFlipped);
    EXPECT_EQ(screen().changeCount(), changes + 3);
    EXPECT_EQ(screen().safeArea(), (Rect{0, 0, 2400, 1080})) << "an unset safe area follows the screen";

    // Repeating the current values must leave the count alone, or code that watches it would react
    // to nothing.
    changes = screen().changeCount();
    screen().SetResolution(2400, 1080);
    screen().SetDpi(420);
    screen().SetOrientation(ScreenOrientation::LandscapeFlipped);
    EXPECT_EQ(screen().changeCount(), changes);

    screen().SetSafeArea({88, 0, 2224, 1080});
    EXPECT_EQ(screen().safeArea(), (Rect{88, 0, 2224, 1080}));
    EXPECT_EQ(screen().changeCount(), changes + 1);
    screen().ResetSafeArea();
    EXPECT_EQ(screen().safeArea(), (Rect{0, 0, 2400, 1080}));
    EXPECT_EQ(screen().changeCount(), changes + 2);
}

TEST_F(ScreenTest, TheSafeAreaStaysOnTheScreen) {
    screen().SetSafeArea({100, 50, 1200, 700});
    // The origin stays and the size is cut at the screen's edge: 1280 - 100 = 1180 and 720 - 50 =
    // 670.
    EXPECT_EQ(screen().safeArea(), (Rect{100, 50, 1180, 670}));
    screen().SetResolution(800, 600);
    EXPECT_EQ(screen().safeArea(), (Rect{100, 50, 700, 550}));
    screen().SetResolution(1280, 720);
    // The size grows back from 700 by 550, so the rectangle asked for is kept and fitted to the
    // current resolution, not overwritten by the cut one.
    EXPECT_EQ(screen().safeArea(), (Rect{100, 50, 1180, 670}));
}

TEST_F(ScreenTest, NonsenseIsRefusedWithALogLine) {
    const auto changes = screen().changeCount();
    screen().SetResolution(0, 720);
    screen().SetResolution(1280, -1);
    screen().SetDpi(0);
    // NaN compares false with every number, so a test for zero or less would not catch it.
    screen().SetDpi(std::nanf(""));
    screen().SetSafeArea({0, 0, -5, 10});
    EXPECT_EQ(screen().width(), 1280);
    EXPECT_EQ(screen().height(), 720);
    EXPECT_FLOAT_EQ(screen().dpi(), 160.0f);
    EXPECT_EQ(screen().safeArea(), (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(screen().changeCount(), changes);
    EXPECT_EQ(engine.log().Count("Screen: refused"), 5u);
}

TEST_F(ScreenTest, AutomaticRotationFollowsTheScreensShape) {
    screen().SetOrientation(ScreenOrientation::Automatic);
    // The request stays Automatic while orientation() gives the resolved answer: 1280 by 720 is
    // wide, 1080 by 2400 is tall.
    EXPECT_EQ(screen().requestedOrientation(), ScreenOrientation::Automatic);
    EXPECT_EQ(screen().orientation(), ScreenOrientation::Landscape);
    screen().SetResolution(1080, 2400);
    EXPECT_EQ(screen().orientation(), ScreenOrientation::Portrait);
}

}  // namespace
