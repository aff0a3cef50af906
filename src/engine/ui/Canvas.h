#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/core/Rect.h"

namespace engine {

enum class CanvasSpace { Overlay, Camera, World };

// The root of a UI hierarchy. A screen-space canvas always covers the whole 1280 x 720
// reference canvas, whatever its own UiRect says. Canvases stack in layers:
// overlay canvases above camera-space ones (the camera draws its canvases before the
// overlays), then higher `order` above lower, then later in scene order above
// earlier. A Canvas inside another canvas is only a grouping object: it takes its
// rectangle from its UiRect and is drawn with its outer canvas.
//
// A world-space canvas is laid out at (0, 0) with its UiRect's size and placed in
// the 3D world by its Transform; it cannot be tapped by a screen point.
class Canvas : public Component {
public:
    CanvasSpace space = CanvasSpace::Overlay;
    int order = 0;

    bool screenSpace() const { return space != CanvasSpace::World; }
    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    // The rectangle its children are laid out in.
    Rect RootRect() const;

    // The outermost canvas an object is drawn with, or null when it is on none.
    static Canvas* RootCanvasOf(const SceneObject& object);
};

}  // namespace engine

SC_ENUM_NAMES(engine::CanvasSpace, {engine::CanvasSpace::Overlay, "overlay"}, {engine::CanvasSpace::Camera, "camera"},
              {engine::CanvasSpace::World, "world"});
