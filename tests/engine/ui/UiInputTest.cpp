/*
 * Exercises the way from a screen point or an object path to the control that answers the tap.
 * Taps are sent into a small menu scene, and the outcome, the element reported and the click
 * counters are compared, so a tap that reached the wrong control shows. Further tests cover queued
 * taps, the single selected control and bound event calls. ToggleTest extends the same scene with
 * a toggle, its check mark and a Recorder that is called by method name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/ObjectActivator.h"
#include "UITestScene.h"

namespace {

using engine::Button;
using engine::SceneObject;
using engine::TapOutcome;
using engine::Toggle;

// A menu with a play button and, in front of it, a popup whose backdrop covers the
// screen and which holds its own close button.
class UIInputTest : public ::testing::Test, protected uitest::UIScene {
protected:
    // Members initialise in this order and the scene depends on it: each counter exists before the
    // button that takes its address, and popup is created after play, which makes it the later
    // sibling and so the one in front.
    SceneObject& canvas = MakeCanvas("Canvas");
    int playClicks = 0;
    Button& play = MakeButton("Play", canvas, 100, 100, 200, 80, &playClicks);
    SceneObject& popup = MakePanel("Popup", canvas);
    int closeClicks = 0;
    Button& close = MakeButton("Close", popup, 1000, 50, 100, 100, &closeClicks);

    // Leaves the play button uncovered at the start. A derived fixture that overrides this must
    // call it, as ToggleTest does.
    void SetUp() override { popup.Activate(false); }
};

TEST_F(UIInputTest, ATapPressesTheButtonUnderIt) {
    // Play spans x 100 to 300 and y 100 to 180, so this point is inside it, while (400, 400) is
    // over nothing.
    const auto result = input().TapAt({150, 120});
    EXPECT_EQ(result.outcome, TapOutcome::Pressed);
    EXPECT_EQ(result.element.get(), &play.object());
    EXPECT_EQ(playClicks, 1);

    EXPECT_EQ(input().TapAt({400, 400}).outcome, TapOutcome::Missed);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(UIInputTest, APanelInFrontBlocksTheButtonBehindIt) {
    popup.Activate(true);
    const auto covered = input().TapAt({150, 120});
    EXPECT_EQ(covered.outcome, TapOutcome::Blocked);
    EXPECT_EQ(covered.element.get(), &popup);
    EXPECT_EQ(playClicks, 0);

    // The popup's own button is above its backdrop.
    EXPECT_EQ(input().TapAt({1050, 100}).outcome, TapOutcome::Pressed);
    EXPECT_EQ(closeClicks, 1);

    // Hiding the popup hides its children too, and the button behind works again.
    popup.Activate(false);
    EXPECT_EQ(input().TapAt({1050, 100}).outcome, TapOutcome::Missed);
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Pressed);
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(closeClicks, 1);
}

TEST_F(UIInputTest, AGraphicBlocksOnlyWhenItIsARaycastTarget) {
    SceneObject& overlay = MakePanel("Vignette", canvas);
    auto* image = overlay.Get<engine::Image>();
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Blocked);

    image->catchesTaps = false;
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Pressed);

    image->catchesTaps = true;
    image->SetEnabled(false);
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Pressed) << "a disabled graphic is not there";

    // Labels let taps through unless the scene asks otherwise.
    auto& label = Element("Cash", canvas, 0, 0, 1280, 720).Add<engine::Text>();
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Pressed);
    label.catchesTaps = true;
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Blocked);
    // Three taps got through: image not catching, image disabled, label at its default.
    EXPECT_EQ(playClicks, 3);
}

TEST_F(UIInputTest, ANonInteractableButtonSwallowsTheTapWithoutActing) {
    // A second button behind the first, so a tap that fell through would show.
    int behindClicks = 0;
    // Index 0 moves the screen-wide button behind play; left as the last sibling it would be in
    // front and take the tap itself.
    MakeButton("Behind", canvas, 0, 0, 1280, 720, &behindClicks).object().MoveToSiblingIndex(0);
    play.interactable = false;

    const auto result = input().TapAt({150, 120});
    EXPECT_EQ(result.outcome, TapOutcome::NotInteractable);
    EXPECT_EQ(result.element.get(), &play.object());
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_FALSE(play.Press()) << "code presses obey the same rule";
    EXPECT_EQ(playClicks, 0);

    play.interactable = true;
    EXPECT_TRUE(play.Press());
    EXPECT_EQ(playClicks, 1);
}

TEST_F(UIInputTest, ATapOnALabelGoesToTheButtonAboveIt) {
    // The label's offset counts from the button's corner, so on screen it covers x 110 to 210 and
    // y 110 to 140. The tap at (120, 115) hits it first, and the search then climbs to its parent.
    auto& label = Element("Label", play.object(), 10, 10, 100, 30).Add<engine::Text>();
    label.catchesTaps = true;
    const auto result = input().TapAt({120, 115});
    EXPECT_EQ(result.outcome, TapOutcome::Pressed);
    EXPECT_EQ(result.element.get(), &play.object());
    EXPECT_EQ(playClicks, 1);

    // A disabled button is passed over; with no other control above, the label blocks.
    play.SetEnabled(false);
    // Disabling differs from clearing interactable, which would still take the tap and answer
    // NotInteractable.
    EXPECT_EQ(input().TapAt({120, 115}).outcome, TapOutcome::Blocked);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(UIInputTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    int laterClicks = 0;
    MakeButton("Later", canvas, 150, 100, 200, 80, &laterClicks);
    input().TapAt({200, 120});  // where both overlap
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(playClicks, 0);

    // A camera-space canvas sits under the overlay whatever its sorting order.
    SceneObject& hud = MakeCanvas("Hud", engine::CanvasSpace::Camera, 100);
    int hudClicks = 0;
    MakeButton("HudButton", hud, 0, 0, 1280, 720, &hudClicks);
    input().TapAt({120, 120});
    EXPECT_EQ(playClicks, 1);
    // No overlay control lies at (600, 600), so the tap falls to the HUD button. That button also
    // fills (120, 120), where it lost to play.
    EXPECT_EQ(input().TapAt({600, 600}).element.get(), &hud.child(0));

    // An overlay with a higher order covers the first.
    SceneObject& top = MakeCanvas("Top", engine::CanvasSpace::Overlay, 1);
    MakePanel("Shade", top);
    EXPECT_EQ(input().TapAt({120, 120}).outcome, TapOutcome::Blocked);
    // The new order counts for the very next tap, with no frame in between: 1 put Shade above the
    // first canvas, whose order is 0, and -1 puts it below.
    top.Get<engine::Canvas>()->order = -1;
    EXPECT_EQ(input().TapAt({120, 120}).outcome, TapOutcome::Pressed);
    EXPECT_EQ(playClicks, 2);
}

TEST_F(UIInputTest, WorldSpaceCanvasesTakeNoScreenTaps) {
    // Covers play and has the higher order, so a hit test that considered world canvases would end
    // here.
    SceneObject& world = MakeCanvas("WorldBar", engine::CanvasSpace::World, 50);
    world.Add<engine::UiRect>().size = {1280, 720};
    int worldClicks = 0;
    MakeButton("WorldButton", world, 0, 0, 1280, 720, &worldClicks);
    EXPECT_EQ(input().TapAt({150, 120}).outcome, TapOutcome::Pressed);
    EXPECT_EQ(worldClicks, 0);
    EXPECT_EQ(input().TapPath("WorldBar/WorldButton").outcome, TapOutcome::NotOnScreen);
}

TEST_F(UIInputTest, PathTapsGoThroughTheSameHitTest) {
    auto pressed = input().TapPath("Canvas/Play");
    EXPECT_EQ(pressed.outcome, TapOutcome::Pressed);
    // The path becomes the element's centre: 100 + 200 / 2 = 200 and 100 + 80 / 2 = 140. From
    // there the tap can be blocked like one given by point.
    EXPECT_EQ(pressed.point, glm::vec2(200, 140));
    EXPECT_EQ(pressed.Describe(), "pressed Canvas/Play");
    EXPECT_EQ(playClicks, 1);

    popup.Activate(true);
    const auto covered = input().TapPath("Canvas/Play");
    EXPECT_EQ(covered.outcome, TapOutcome::Blocked);
    EXPECT_EQ(covered.Describe(), "blocked by Canvas/Popup");
    EXPECT_EQ(playClicks, 1);

    popup.Activate(false);
    EXPECT_EQ(input().TapPath("Canvas/Popup/Close").outcome, TapOutcome::Inactive);
    EXPECT_EQ(input().TapPath("Canvas/Nope").outcome, TapOutcome::NotFound);
    EXPECT_EQ(input().TapPath("Canvas/Nope").Describe(), "not found Canvas/Nope");

    // Off screen, zero-sized or outside every canvas: a player could not tap it either.
    Element("OffScreen", canvas, 1300, 10, 50, 50).Add<Button>();
    Element("Flat", canvas, 10, 10, 50, 0).Add<Button>();
    engine.CreateObject("Loose").Add<Button>();
    for (const char* path : {"Canvas/OffScreen", "Canvas/Flat", "Loose"}) {
        EXPECT_EQ(input().TapPath(path).outcome, TapOutcome::NotOnScreen) << path;
    }
    // Switching off the Canvas component leaves its objects active, hence NotOnScreen and not
    // Inactive.
    canvas.Get<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(input().TapPath("Canvas/Play").outcome, TapOutcome::NotOnScreen);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(UIInputTest, NoTapReachesACoveredUi) {
    // A covered UI refuses the tap before a control acts, and the text repeats how the tap was
    // asked for: coordinates for a point, the path for a path.
    input().SetCovered(true);
    const auto point = input().TapAt({150, 120});
    EXPECT_EQ(point.outcome, TapOutcome::Covered);
    EXPECT_EQ(point.Describe(), "covered at (150, 120)");
    EXPECT_EQ(input().TapPath("Canvas/Play").Describe(), "covered Canvas/Play");
    EXPECT_EQ(playClicks, 0);
    input().SetCovered(false);
    EXPECT_EQ(input().TapPath("Canvas/Play").outcome, TapOutcome::Pressed);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(UIInputTest, PathTapsPreferTheActiveObjectAmongNamesakes) {
    // Made first and then hidden, so a lookup that stopped at the first match would answer
    // Inactive.
    SceneObject& first = MakePanel("Page", canvas);
    first.Activate(false);
    SceneObject& second = Element("Page", canvas, 500, 500, 100, 100);
    int secondClicks = 0;
    Button& button = second.Add<Button>();
    button.onClick.AddListener(button, [&] { ++secondClicks; });
    EXPECT_EQ(input().TapPath("Canvas/Page").outcome, TapOutcome::Pressed);
    EXPECT_EQ(secondClicks, 1);
}

TEST_F(UIInputTest, QueuedTapsAreResolvedInTheFramesUIStep) {
    bool clickedInFrame = false;
    play.onClick.AddListener(play, [&] { clickedInFrame = true; });
    // Taps only wait here; Step resolves them in queue order, so the hit is entry 0 and the miss
    // entry 1.
    input().QueueTap({150, 120});
    input().QueueTap({400, 400});
    EXPECT_EQ(playClicks, 0) << "nothing happens until the frame runs";

    engine.Step(1.0f / 60);
    EXPECT_TRUE(clickedInFrame);
    EXPECT_EQ(playClicks, 1);
    // ASSERT rather than EXPECT, because the indexing below needs both entries to exist.
    ASSERT_EQ(input().lastTaps().size(), 2u);
    EXPECT_EQ(input().lastTaps()[0].outcome, TapOutcome::Pressed);
    EXPECT_EQ(input().lastTaps()[1].outcome, TapOutcome::Missed);

    engine.Step(1.0f / 60);
    // A frame with nothing queued empties the list, so results must be read before the next Step.
    EXPECT_TRUE(input().lastTaps().empty());
}

TEST_F(UIInputTest, AClickCanShowAndHidePanelsThroughBoundCalls) {
    // The activator sits on the popup itself, which is inactive at the first click, so the bound
    // call has to reach a component on a hidden object. The name picks the method and the fixed
    // bool is its argument.
    popup.Add<engine::ObjectActivator>();
    play.onClick.Bind(*popup.Get<engine::ObjectActivator>(), "Activate", true);
    close.onClick.Bind(*popup.Get<engine::ObjectActivator>(), "Activate", false);

    input().TapPath("Canvas/Play");
    EXPECT_TRUE(popup.active());
    EXPECT_EQ(input().TapPath("Canvas/Play").outcome, TapOutcome::Blocked);
    input().TapPath("Canvas/Popup/Close");
    EXPECT_FALSE(popup.active());
}

TEST_F(UIInputTest, TheUIKeepsOneSelectedControl) {
    Button& other = MakeButton("Other", canvas, 400, 100, 100, 80);
    EXPECT_EQ(input().selected(), nullptr);

    other.Select();
    EXPECT_TRUE(other.selected());
    EXPECT_EQ(other.tint(), other.selectedColor);

    input().TapAt({150, 120});
    EXPECT_TRUE(play.selected());
    EXPECT_FALSE(other.selected());
    EXPECT_EQ(other.tint(), other.normalColor);

    input().TapAt({700, 700});  // empty space keeps the highlight
    EXPECT_TRUE(play.selected());

    other.interactable = false;
    input().TapAt({450, 120});  // a refused tap does not select
    EXPECT_TRUE(play.selected());
    EXPECT_EQ(other.tint(), other.disabledColor);
}

class ToggleTest : public UIInputTest {
protected:
    SceneObject& toggleObject = Element("AutoShoot", canvas, 600, 300, 80, 80);
    Toggle& toggle = toggleObject.Add<Toggle>();
    engine::Image& check = Element("Check", toggleObject, 10, 10, 60, 60).Add<engine::Image>();
    std::vector<bool> changes;

    void SetUp() override {
        UIInputTest::SetUp();
        toggle.graphic = &check;
        // Set silently and before the listener goes on, so changes starts empty whatever state a
        // new toggle has.
        toggle.SetIsOnWithoutNotify(false);
        toggle.onValueChanged.AddListener(toggle, [this] { changes.push_back(toggle.isOn); });
    }
};

// Receives the bool of a change event, as a designer's bound handler would.
class Recorder : public engine::Component {
public:
    std::vector<bool> values;
    void Record(bool value) { values.push_back(value); }
};

}  // namespace

// Stands outside the unnamed namespace, which closes just above and reopens below; Recorder stays
// visible because both parts are one namespace in this file. Listing Record here is what lets Bind
// find it by name.
SC_REGISTER_COMPONENT(Recorder, "UITestRecorder") { SC_METHOD(Record); }

namespace {

TEST_F(ToggleTest, TapsFlipItAndTheEventCarriesTheNewState) {
    auto& recorder = toggleObject.Add<Recorder>();
    toggle.onValueChanged.Bind(recorder, "Record");  // no fixed argument: gets the toggle's value

    EXPECT_EQ(input().TapPath("Canvas/AutoShoot").outcome, TapOutcome::Toggled);
    EXPECT_TRUE(toggle.isOn);
    // (640, 340) is the toggle's centre and also inside the check mark, which spans x 610 to 670
    // and y 310 to 370. The mark has no control of its own, so its parent takes the tap.
    EXPECT_EQ(input().TapAt({640, 340}).outcome, TapOutcome::Toggled) << "the check mark is inside the toggle";
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(recorder.values, (std::vector<bool>{true, false}));
    // The listener reads isOn instead of an argument, so this also shows that the field is already
    // updated when the event fires.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    toggle.interactable = false;
    EXPECT_EQ(input().TapPath("Canvas/AutoShoot").outcome, TapOutcome::NotInteractable);
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(recorder.values.size(), 2u);
}

TEST_F(ToggleTest, CodeChangesNotifyOnlyWhenAskedAndOnlyOnChange) {
    toggle.SetIsOn(false);  // unchanged
    EXPECT_TRUE(changes.empty());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(toggle.isOn);
    // The silent change to true makes this a real change, so exactly one event arrives.
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(ToggleTest, TheCheckMarkShowsTheState) {
    EXPECT_FALSE(check.visible());
    toggle.SetIsOn(true);
    EXPECT_TRUE(check.visible());

    // A plain assignment shows by the time the frame is drawn.
    engine.Step(1.0f / 60);
    // SetIsOn refreshed the mark without a frame, but a plain write calls nothing, so the next
    // frame has to pick it up. The step before this line makes that an ordinary frame and not the
    // first one.
    toggle.isOn = false;
    engine.Step(1.0f / 60);
    EXPECT_FALSE(check.visible());
}

}  // namespace
