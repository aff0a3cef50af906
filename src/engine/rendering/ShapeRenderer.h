#pragma once

#include "engine/core/Color.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// The unit shapes the window can draw, centred on the object and sized by its scale:
// a 1 x 1 x 1 box, a sphere 1 across, a capsule and a cylinder 1 across and 2 tall along
// Y, and a 10 x 10 plane on X-Z facing up.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };

// A renderer that draws a primitive shape. `color` tints the material's colour, so one
// shared material can serve objects of many colours.
class ShapeRenderer : public Renderer {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color = Color::White();

    // The colour the window draws: the material's main colour times the tint.
    Color drawnColor() const;
};

}  // namespace engine

SC_ENUM_NAMES(engine::PrimitiveShape, {engine::PrimitiveShape::Box, "Box"}, {engine::PrimitiveShape::Sphere, "Sphere"},
              {engine::PrimitiveShape::Capsule, "Capsule"}, {engine::PrimitiveShape::Cylinder, "Cylinder"},
              {engine::PrimitiveShape::Plane, "Plane"});
