/*
 * Turns anchors, pivot, offset and size into rectangles by walking the object hierarchy. A query
 * recurses up to the root first, then each level on the way back turns its parent's rectangle into
 * its own. Results are not cached, so a changed field shows in the next query.
 */
#include "engine/ui/UiRect.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec2 UiRect::AnchorPoint(const Rect& parent) const {
    const glm::vec2 anchorFrom = parent.min() + anchorMin * parent.size();
    const glm::vec2 anchorTo = parent.min() + anchorMax * parent.size();
    // The pivot blends between the anchors: on a parent 100 wide starting at 0, anchors 0.2 and
    // 0.6 with pivot 0.25 give 20 + 40 * 0.25 = 30.
    return anchorFrom + (anchorTo - anchorFrom) * pivot;
}

Rect UiRect::Compute(const Rect& parent) const {
    const glm::vec2 span = (anchorMax - anchorMin) * parent.size() + size;
    const glm::vec2 topLeft = AnchorPoint(parent) + offset - span * pivot;
    return {topLeft.x, topLeft.y, span.x, span.y};
}

Rect UiRect::WorldRect() const { return WorldRectOf(object()); }

void UiRect::MovePivotTo(glm::vec2 canvasPoint) {
    const SceneObject* parent = object().parent();
    const Rect parentRect = parent ? WorldRectOf(*parent) : Rect{0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
    // Compute puts the pivot at AnchorPoint + offset, so this is that sum solved for offset; size
    // drops out.
    offset = canvasPoint - AnchorPoint(parentRect);
}

Rect UiRect::LayoutIn(const SceneObject& object, const Rect& parent, bool insideCanvas) {
    // Only the outermost canvas supplies its RootRect; a nested one is laid out like an ordinary
    // element.
    if (!insideCanvas) {
        if (const Canvas* canvas = object.Get<Canvas>()) return canvas->RootRect();
    }
    if (const UiRect* rect = object.Get<UiRect>()) return rect->Compute(parent);
    return parent;
}

Rect UiRect::WorldRectOf(const SceneObject& object) {
    bool insideCanvas = false;
    return LayoutDown(object, insideCanvas);
}

// Lays out from the root down, so every parent is computed once (and nothing is allocated:
// markers move every frame).
Rect UiRect::LayoutDown(const SceneObject& object, bool& insideCanvas) {
    const SceneObject* parent = object.parent();
    const Rect parentRect =
        parent ? LayoutDown(*parent, insideCanvas) : Rect{0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
    const Rect rect = LayoutIn(object, parentRect, insideCanvas);
    // Updated after LayoutIn, or a root canvas would count as lying inside itself and lose its
    // RootRect.
    insideCanvas = insideCanvas || object.Get<Canvas>() != nullptr;
    return rect;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::UiRect, "UiRect") {
    SC_FIELD(anchorMin).Unit("share of the parent, 0..1");
    SC_FIELD(anchorMax).Unit("share of the parent, 0..1");
    SC_FIELD(pivot).Unit("share of its size, 0..1");
    SC_FIELD(offset).Unit("reference px");
    SC_FIELD(size).Unit("reference px");
}
