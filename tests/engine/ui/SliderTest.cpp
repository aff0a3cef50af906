/*
 * Drives a Slider by taps and by direct calls, and checks its value, the fill image that mirrors
 * it and the number of change events. The constructor builds a slider 200 wide, from 0 to 100 in
 * steps of 5, which both tests share as their starting scene.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/Slider.h"

namespace {

// A tap along a slider picks the value by where it lands.
class SliderTest : public ::testing::Test, protected uitest::UIScene {
protected:
    SliderTest() {
        engine::SceneObject& canvas = MakeCanvas("Canvas");
        engine::SceneObject& object = Element("Volume", canvas, 100, 100, 200, 20);
        object.Add<engine::Image>();
        engine::SceneObject& fillObject = Element("Fill", object, 0, 0, 200, 20);
        fill = &fillObject.Add<engine::Image>();
        fill->type = engine::ImageType::Filled;
        slider = &object.Add<engine::Slider>();
        slider->minValue = 0;
        slider->maxValue = 100;
        slider->step = 5;
        slider->fill.Reset(fill);
        // Added after the range and step are set, so setting them up is not counted.
        slider->onValueChanged.AddListener(*slider, [this] { ++changes; });
    }

    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    int changes = 0;
};

TEST_F(SliderTest, ATapSetsTheValueByWhereItLandsRoundedToTheStep) {
    struct Case {
        float x;
        float value;
    };
    // The slider spans x 100 to 300: a quarter of the way is 25; 31 % rounds to 30.
    for (const Case c : {Case{150, 25}, Case{162, 30}, Case{300, 100}, Case{100, 0}}) {
        // y 110 is the middle of the slider, which spans 100 to 120. Each case gives a value other
        // than the one before, so four taps make four events.
        EXPECT_TRUE(input().TapAt({c.x, 110}).acted());
        EXPECT_FLOAT_EQ(slider->value(), c.value) << "tap at x " << c.x;
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.value / 100) << "the fill shows it";
    }
    EXPECT_EQ(changes, 4);
    input().TapAt({100, 110});
    EXPECT_EQ(changes, 4) << "the same value again: no change to tell";
}

TEST_F(SliderTest, ValuesSetFromCodeStayWithinTheEnds) {
    slider->SetValue(140);
    EXPECT_FLOAT_EQ(slider->value(), 100);
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(changes, 2);
    // Rounding applies here too: 48 / 5 = 9.6 goes to step 10, which is 50.
    slider->SetValueWithoutNotify(48);
    EXPECT_FLOAT_EQ(slider->value(), 50);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_EQ(changes, 2) << "showing a stored value is no change by the player";
}

}  // namespace
