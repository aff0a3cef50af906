#pragma once

#include <string>

#include "engine/scene/FieldTraits.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Simple draws the whole sprite; Filled draws the part given by the fill amount.
enum class ImageType { Simple, Filled };
// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite or a plain coloured rectangle; health and progress bars are filled images.
class Image : public Graphic {
public:
    std::string sprite;  // texture name; empty draws a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1, so callers may pass health / total without clamping first;
    // a value that is not a number empties the bar.
    void SetFillAmount(float amount);

    // The part of `rect` a straight fill covers: the whole rect for simple or radial images.
    Rect FillRect(const Rect& rect) const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine

SC_ENUM_NAMES(engine::ImageType, {engine::ImageType::Simple, "Simple"}, {engine::ImageType::Filled, "Filled"});
SC_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"}, {engine::FillMethod::Vertical, "Vertical"},
              {engine::FillMethod::Radial360, "Radial360"});
