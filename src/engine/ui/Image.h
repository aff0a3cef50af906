#pragma once

#include <string>

#include "engine/scene/FieldTraits.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Simple draws the whole sprite; Filled draws the part given by the fill amount.
enum class ImageType { Simple, Filled };
// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// What a plain image draws in its rectangle: the rectangle, a disc, a ring (its band
// `thickness` of the size wide), a five-pointed star, a cross (two bars `thickness` wide;
// turned by 45 degrees it is an X), or a vignette (clear in the middle, deepening to its
// colour over `thickness` of the size at the edges). A radial fill takes a share of a
// disc or ring clockwise from `angle`.
enum class ImageShape { Rectangle, Disc, Ring, Star, Cross, Vignette };

// A sprite or a plain coloured rectangle; health and progress bars are filled images.
class Image : public Graphic {
public:
    std::string sprite;  // texture name; empty draws a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    ImageShape shape = ImageShape::Rectangle;
    float angle = 0;         // degrees clockwise from the top
    float thickness = 0.2f;  // share of the size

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
SC_ENUM_NAMES(engine::ImageShape, {engine::ImageShape::Rectangle, "Rectangle"}, {engine::ImageShape::Disc, "Disc"},
              {engine::ImageShape::Ring, "Ring"}, {engine::ImageShape::Star, "Star"}, {engine::ImageShape::Cross, "Cross"},
              {engine::ImageShape::Vignette, "Vignette"});
SC_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"}, {engine::FillMethod::Vertical, "Vertical"},
              {engine::FillMethod::Radial360, "Radial360"});
