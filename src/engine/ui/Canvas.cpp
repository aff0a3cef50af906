/*
 * Resolves canvas nesting by walking up an object's parents, and chooses the rectangle that a
 * canvas lays its children out in.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/UiRect.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (o->Get<Canvas>()) return false;
    }
    return true;
}

Rect Canvas::RootRect() const {
    if (!screenSpace()) {
        // A world-space canvas without a UiRect falls through to the reference size.
        if (const UiRect* rect = Get<UiRect>()) return {0, 0, rect->size.x, rect->size.y};
    }
    return {0, 0, kReferenceCanvasSize.x, kReferenceCanvasSize.y};
}

Canvas* Canvas::RootCanvasOf(const SceneObject& object) {
    Canvas* outermost = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // The walk goes on to the top, so each higher canvas replaces the one found below.
        if (Canvas* canvas = o->Get<Canvas>()) outermost = canvas;
    }
    return outermost;
}

}  // namespace engine

SC_REGISTER_COMPONENT(engine::Canvas, "Canvas") {
    SC_FIELD(space);
    SC_FIELD(order);
}
