#pragma once

#include <string>

#include "engine/scene/FieldTraits.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits inside its rectangle.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A label. Labels do not catch taps unless the scene asks (raycastTarget false by
// default): a counter drawn over a button should not swallow the button's taps. A label
// inside a button still presses it when the scene makes it a raycast target, because a
// tap goes to the nearest button above what was hit.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;  // reference-canvas pixels
    bool bold = false;
    TextAlignment alignment = TextAlignment::UpperLeft;

    void SetText(const std::string& value) { text = value; }
};

}  // namespace engine

SC_ENUM_NAMES(engine::TextAlignment, {engine::TextAlignment::UpperLeft, "UpperLeft"},
              {engine::TextAlignment::UpperCenter, "UpperCenter"}, {engine::TextAlignment::UpperRight, "UpperRight"},
              {engine::TextAlignment::MiddleLeft, "MiddleLeft"}, {engine::TextAlignment::MiddleCenter, "MiddleCenter"},
              {engine::TextAlignment::MiddleRight, "MiddleRight"}, {engine::TextAlignment::LowerLeft, "LowerLeft"},
              {engine::TextAlignment::LowerCenter, "LowerCenter"}, {engine::TextAlignment::LowerRight, "LowerRight"});
