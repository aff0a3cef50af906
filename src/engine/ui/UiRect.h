#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

// Where a UI element sits inside its parent's rectangle, in reference-canvas pixels with
// the origin at the top-left and y downwards (see Rect). Anchors are fractions of the
// parent: (0, 0) is its top-left corner, (1, 1) its bottom-right. With equal anchors the
// element has the size `size`; with spread anchors it stretches with the parent and
// `size` is added to the anchored span (so [-20, -20] leaves a 10 px margin on each
// side). `offset` moves the pivot away from its anchored spot.
//
// An object without a UiRect fills its parent's rectangle, which suits plain
// grouping objects. A root canvas ignores its own UiRect (see Canvas).
//
// The Transform's position, rotation and scale play no part in UI layout.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    // This element's rectangle inside a parent rectangle.
    Rect Compute(const Rect& parent) const;
    // This element's rectangle on its canvas.
    Rect WorldRect() const;
    // Sets offset so that the pivot lands on a canvas point, whatever the
    // anchors: how a marker follows something on screen.
    void MovePivotTo(glm::vec2 canvasPoint);

    // The rectangle of any object on a canvas, with or without a UiRect; objects
    // outside every canvas are laid out in the reference canvas.
    static Rect WorldRectOf(const SceneObject& object);
    // The rectangle of an object given its parent's, the step WorldRectOf repeats down
    // the hierarchy. `insideCanvas` says whether a root canvas lies above the object.
    static Rect LayoutIn(const SceneObject& object, const Rect& parent, bool insideCanvas);

private:
    // WorldRectOf's walk; `insideCanvas` comes back true when the object or one above is a canvas.
    static Rect LayoutDown(const SceneObject& object, bool& insideCanvas);
    // Where the pivot sits in the parent before offset moves it.
    glm::vec2 AnchorPoint(const Rect& parent) const;
};

}  // namespace engine
