/*
 * Builds the draw list in three passes: find the outermost enabled canvases, sort them, then
 * expand each into its objects. Rectangles are worked out on the way down, each from its parent's,
 * so no object needs its ancestors laid out again.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

void FindRootCanvases(SceneObject& object, std::vector<Canvas*>& found) {
    // An object that is not live ends the search of its whole branch.
    if (!object.live()) return;
    if (Canvas* canvas = object.Get<Canvas>()) {
        if (canvas->enabled()) found.push_back(canvas);
        // Returns whether or not the canvas is enabled; going on would list canvases nested in a
        // disabled one as roots.
        return;  // canvases inside it are part of it
    }
    for (const auto& child : object.children()) FindRootCanvases(*child, found);
}

// Overlays are drawn after everything the camera draws.
int Layer(const Canvas& canvas) { return canvas.space == CanvasSpace::Overlay ? 1 : 0; }

void AddTree(SceneObject& object, Canvas& root, const Rect& parentRect, bool isRoot, std::vector<UIDrawItem>& items) {
    if (!object.live()) return;
    if (!isRoot) {
        if (const Canvas* nested = object.Get<Canvas>(); nested && !nested->enabled()) return;
    }
    // A root ignores parentRect, which is why Collect can pass an empty one. The true tells
    // LayoutIn that a nested canvas is an ordinary object here.
    const Rect rect = isRoot ? root.RootRect() : UiRect::LayoutIn(object, parentRect, true);
    items.push_back({&object, &root, rect});
    for (const auto& child : object.children()) AddTree(*child, root, rect, false, items);
}

}  // namespace

std::vector<UIDrawItem> UiDrawList::Collect(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (const auto& root : engine.roots()) FindRootCanvases(*root, canvases);
    // Overlay canvases come after all others whatever their order value; within a layer the lower
    // order is drawn first, and equal values keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (Layer(*a) != Layer(*b)) return Layer(*a) < Layer(*b);
        return a->order < b->order;
    });
    std::vector<UIDrawItem> items;
    for (Canvas* canvas : canvases) AddTree(canvas->object(), *canvas, {}, true, items);
    return items;
}

}  // namespace engine
