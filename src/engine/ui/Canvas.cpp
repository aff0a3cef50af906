#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

Rect Canvas::RootRect() const {
    if (!screenSpace()) {
        if (const RectTransform* rect = GetComponent<RectTransform>()) return {0, 0, rect->sizeDelta.x, rect->sizeDelta.y};
    }
    return {0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Canvas, "Canvas") {
    r.Field("renderMode", &engine::Canvas::renderMode);
    r.Field("sortingOrder", &engine::Canvas::sortingOrder);
}
