#pragma once

#include <string>

#include "engine/scene/FieldTraits.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits inside its rectangle, across and down.
enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// A label. Labels do not catch taps unless the scene asks (catchesTaps false by
// default): a counter drawn over a button should not swallow the button's taps. A label
// inside a button still presses it when the scene makes it a raycast target, because a
// tap goes to the nearest button above what was hit.
class Text : public Graphic {
public:
    Text() { catchesTaps = false; }

    std::string text;
    int fontSize = 14;  // reference-canvas pixels
    bool bold = false;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;

    void SetText(const std::string& value) { text = value; }
};

}  // namespace engine

SC_ENUM_NAMES(engine::HorizontalAlign, {engine::HorizontalAlign::Left, "left"}, {engine::HorizontalAlign::Centre, "centre"},
              {engine::HorizontalAlign::Right, "right"});
SC_ENUM_NAMES(engine::VerticalAlign, {engine::VerticalAlign::Top, "top"}, {engine::VerticalAlign::Middle, "middle"},
              {engine::VerticalAlign::Bottom, "bottom"});
