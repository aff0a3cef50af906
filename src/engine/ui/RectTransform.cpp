/*
 * Turns anchors, pivot, offset and size into pixel rectangles. WorldRectOf walks from the root
 * object down, LayoutIn picks the rule for one object, and Compute does the arithmetic on its
 * parent's rectangle. MovePivotTo runs that arithmetic backwards.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Canvas.h"

namespace engine {

// The pivot picks a point between the two anchors: in a parent 200 wide at x 0, anchors 0.25 and
// 0.75 with pivot 0.5 give 50 + 100 * 0.5 = 100.
glm::vec2 RectTransform::AnchorPoint(const Rect& parent) const {
    const glm::vec2 anchorFrom = parent.min() + anchorMin * parent.size();
    const glm::vec2 anchorTo = parent.min() + anchorMax * parent.size();
    return anchorFrom + (anchorTo - anchorFrom) * pivot;
}

Rect RectTransform::Compute(const Rect& parent) const {
    // sizeDelta adds to the anchor span: anchors 0 and 1 in a 200 wide parent with sizeDelta -20
    // give 180, while equal anchors make it the whole size.
    const glm::vec2 size = (anchorMax - anchorMin) * parent.size() + sizeDelta;
    const glm::vec2 topLeft = AnchorPoint(parent) + anchoredPosition - size * pivot;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const { return WorldRectOf(gameObject()); }

void RectTransform::MovePivotTo(glm::vec2 canvasPoint) {
    const GameObject* parent = gameObject().parent();
    const Rect parentRect = parent ? WorldRectOf(*parent)
                                   : Rect{0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
    // Compute puts the pivot at AnchorPoint plus anchoredPosition, so the size plays no part here.
    anchoredPosition = canvasPoint - AnchorPoint(parentRect);
}

Rect RectTransform::LayoutIn(const GameObject& object, const Rect& parent, bool insideCanvas) {
    if (!insideCanvas) {
        if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->RootRect();
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->Compute(parent);
    return parent;
}

Rect RectTransform::WorldRectOf(const GameObject& object) {
    // Lay out from the root down, so every parent is computed once.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    Rect rect{0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
    bool insideCanvas = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        rect = LayoutIn(**it, rect, insideCanvas);
        // Updated after the layout, so the outermost canvas still gets its own root rectangle and
        // only those inside it are laid out as ordinary objects.
        insideCanvas = insideCanvas || (*it)->GetComponent<Canvas>() != nullptr;
    }
    return rect;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::RectTransform, "RectTransform") {
    using engine::RectTransform;
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
}
