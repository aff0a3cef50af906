/*
 * Checks how UI elements get their rectangles and in what order they are drawn. Layout is tested
 * first as plain arithmetic on one UiRect, then through parents and canvases in a scene built by
 * UIScene. Image fill is covered both as a stored amount and as the rectangle it leaves visible.
 * The last tests flatten the scene with UiDrawList::Collect and compare object names, where a
 * later name is drawn over an earlier one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/UiDrawList.h"
#include "UITestScene.h"

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::UiRect;

// One UiRect setup and the rectangle it must give inside a 1280 x 720 parent, with y growing
// downwards.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, offset, size;
    Rect expected;
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheElementInTheReferenceCanvas) {
    const LayoutCase& c = GetParam();
    UiRect rect;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.offset = c.offset;
    rect.size = c.size;
    EXPECT_EQ(rect.Compute({0, 0, 1280, 720}), c.expected);
}

// The size is added to the span between the anchors, and the pivot is the point of the element
// that sits at the anchor plus offset. TopRightCorner: x = 1280 - 10 - 200 = 1070.
// TopBarStretchedAcross: width = 1280 - 100 = 1180, and centring it leaves 50 on each side.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{"CentredByDefault", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        LayoutCase{"StretchedToFill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        LayoutCase{"StretchedWithMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        LayoutCase{"TopRightCorner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 50}, {1070, 10, 200, 50}},
        LayoutCase{"BottomCentre", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {300, 60}, {490, 640, 300, 60}},
        LayoutCase{"TopBarStretchedAcross", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-100, 80}, {50, 0, 1180, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayoutInHierarchy, ChildrenAreLaidOutInTheirParentsRectangle) {
    uitest::UIScene ui;
    SceneObject& canvas = ui.MakeCanvas("Canvas");
    SceneObject& panel = ui.Element("Panel", canvas, 100, 50, 400, 300);
    SceneObject& badge = ui.engine.CreateObject("Badge", &panel);
    auto& rect = badge.Add<UiRect>();
    // Anchoring and pivoting at the lower right puts the badge's corner on the panel's corner
    // (500, 350), so it starts at (500 - 40, 350 - 20) = (460, 330).
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    rect.size = {40, 20};
    SceneObject& group = ui.engine.CreateObject("Group", &badge);  // no UiRect

    EXPECT_EQ(rect.WorldRect(), (Rect{460, 330, 40, 20}));
    // An object without a UiRect takes its parent's rectangle, so it can group elements without
    // shifting them.
    EXPECT_EQ(UiRect::WorldRectOf(group), (Rect{460, 330, 40, 20}));

    // Moving the parent moves the child with it.
    panel.Get<UiRect>()->offset = {0, 0};
    // No frame runs between the move and this check, so the rectangle must follow the parent's
    // current offset.
    EXPECT_EQ(rect.WorldRect(), (Rect{360, 280, 40, 20}));
}

TEST(RectLayoutInHierarchy, CanvasesDecideTheRootRectangle) {
    uitest::UIScene ui;
    // A screen-space canvas covers the screen whatever its own UiRect says.
    SceneObject& screen = ui.MakeCanvas("Screen");
    screen.Add<UiRect>().size = {10, 10};
    EXPECT_EQ(UiRect::WorldRectOf(screen), (Rect{0, 0, 1280, 720}));

    // A world-space canvas has its own size.
    SceneObject& world = ui.MakeCanvas("HealthBar", engine::CanvasSpace::World);
    world.Add<UiRect>().size = {200, 50};
    // Fill lands at (5, 5) because the world canvas's rectangle starts at the origin.
    EXPECT_EQ(UiRect::WorldRectOf(ui.Element("Fill", world, 5, 5, 100, 40)), (Rect{5, 5, 100, 40}));

    // A canvas inside a canvas is laid out like any element.
    SceneObject& nested = ui.Element("Nested", screen, 20, 30, 100, 100);
    nested.Add<engine::Canvas>();
    // The child's offset adds to the nested canvas's own: (20 + 1, 30 + 2) = (21, 32).
    EXPECT_EQ(UiRect::WorldRectOf(ui.Element("Child", nested, 1, 2, 3, 4)), (Rect{21, 32, 3, 4}));
    // The search goes past the nested canvas to the outermost one.
    EXPECT_EQ(engine::Canvas::RootCanvasOf(nested), screen.Get<engine::Canvas>());
}

struct FillCase {
    float requested;
    float stored;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, IsKeptWithinZeroToOne) {
    engine::Image image;
    image.SetFillAmount(GetParam().requested);
    EXPECT_EQ(image.fillAmount(), GetParam().stored);
}

// NaN needs its own case: every ordered comparison with it is false, so a clamp made only of
// less-than and greater-than tests would let it through.
INSTANTIATE_TEST_SUITE_P(Amounts, ImageFill,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0}, FillCase{0.25f, 0.25f}, FillCase{1, 1},
                                           FillCase{1.5f, 1}, FillCase{std::numeric_limits<float>::infinity(), 1},
                                           FillCase{-std::numeric_limits<float>::infinity(), 0},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(ImageFillRect, CoversTheFilledPartOnly) {
    engine::Image image;
    image.SetFillAmount(0.25f);
    const Rect bar{100, 200, 400, 40};
    EXPECT_EQ(image.FillRect(bar), bar) << "a simple image ignores the fill";
    image.type = engine::ImageType::Filled;
    // A quarter of the 400 width is 100, kept at the left edge.
    EXPECT_EQ(image.FillRect(bar), (Rect{100, 200, 100, 40}));
    image.fillMethod = engine::FillMethod::Vertical;
    // A quarter of the 40 height is 10, so the top moves to 200 + 40 - 10 = 230.
    EXPECT_EQ(image.FillRect(bar), (Rect{100, 230, 400, 10})) << "vertical bars fill from the bottom";
    image.fillMethod = engine::FillMethod::Radial360;
    // A radial fill keeps the whole rectangle, so the amount does not show in the result.
    EXPECT_EQ(image.FillRect(bar), bar);
}

std::vector<std::string> DrawnNames(const engine::Engine& engine) {
    std::vector<std::string> names;
    for (const auto& item : engine::UiDrawList::Collect(engine)) names.push_back(item.object->name());
    return names;
}

TEST(UIDrawOrder, FollowsTheHierarchyAndSkipsWhatIsHidden) {
    uitest::UIScene ui;
    SceneObject& canvas = ui.MakeCanvas("Canvas");
    SceneObject& a = ui.MakePanel("A", canvas);
    ui.MakePanel("A1", a);
    SceneObject& a2 = ui.MakePanel("A2", a);
    ui.MakePanel("A2a", a2);
    SceneObject& hidden = ui.MakePanel("Hidden", canvas);
    ui.MakePanel("HiddenChild", hidden);
    hidden.Activate(false);
    SceneObject& b = ui.MakePanel("B", canvas);
    SceneObject& sub = ui.Element("SubCanvas", b, 0, 0, 10, 10);
    // Disabling the Canvas component drops its object and everything below it, though both objects
    // stay active; the parent B is still drawn.
    sub.Add<engine::Canvas>().SetEnabled(false);
    ui.MakePanel("InSubCanvas", sub);

    EXPECT_EQ(DrawnNames(ui.engine), (std::vector<std::string>{"Canvas", "A", "A1", "A2", "A2a", "B"}));

    hidden.Activate(true);
    a.Activate(false);
    EXPECT_EQ(DrawnNames(ui.engine), (std::vector<std::string>{"Canvas", "Hidden", "HiddenChild", "B"}));
}

TEST(UIDrawOrder, StacksCanvasesByLayerThenSortingOrderThenSceneOrder) {
    uitest::UIScene ui;
    ui.MakeCanvas("OverlayFirst", engine::CanvasSpace::Overlay, 0);
    ui.MakeCanvas("Camera", engine::CanvasSpace::Camera, 5);
    ui.MakeCanvas("OverlayBehind", engine::CanvasSpace::Overlay, -1);
    ui.MakeCanvas("OverlaySecond", engine::CanvasSpace::Overlay, 0);
    ui.MakeCanvas("Off").Get<engine::Canvas>()->SetEnabled(false);
    SceneObject& holder = ui.engine.CreateObject("Holder");
    // A canvas under a plain object still counts as a root, and its order of 9 puts it last.
    ui.MakeCanvas("Deep", engine::CanvasSpace::Overlay, 9).SetParent(&holder);

    // The camera canvas comes first despite its order of 5, since the layer is compared before the
    // order. The two overlays with order 0 keep their scene order.
    EXPECT_EQ(DrawnNames(ui.engine),
              (std::vector<std::string>{"Camera", "OverlayBehind", "OverlayFirst", "OverlaySecond", "Deep"}));
}

}  // namespace
