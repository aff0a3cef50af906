/*
 * Flattens the active canvases into one list, back to front. Collect gathers the outermost
 * canvases from the scene roots, sorts them, then walks each tree depth first, handing every
 * object's rectangle down to its children. The items hold plain pointers into the scene, so a list
 * is good only while those objects exist.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void FindRootCanvases(GameObject& object, std::vector<Canvas*>& found) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        if (canvas->enabled()) found.push_back(canvas);
        // Stops at a disabled canvas too, so a canvas nested in it does not turn up as a root.
        return;  // canvases inside it are part of it
    }
    for (const auto& child : object.children()) FindRootCanvases(*child, found);
}

// Overlays are drawn after everything the camera draws.
int Layer(const Canvas& canvas) { return canvas.renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

void AddTree(GameObject& object, Canvas& root, const Rect& parentRect, bool isRoot, std::vector<UIDrawItem>& items) {
    if (!object.activeInHierarchy()) return;
    if (!isRoot) {
        // Returning here drops the nested canvas with its whole subtree; roots were already
        // checked while gathering.
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    const Rect rect = isRoot ? root.RootRect() : RectTransform::LayoutIn(object, parentRect, true);
    // Added before the children, which puts the parent beneath them.
    items.push_back({&object, &root, rect});
    for (const auto& child : object.children()) AddTree(*child, root, rect, false, items);
}

}  // namespace

std::vector<UIDrawItem> UIDrawList::Collect(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (const auto& root : engine.roots()) FindRootCanvases(*root, canvases);
    // Layer is compared before sortingOrder, so an overlay with order 0 still follows a camera
    // canvas with order 5. The stable sort keeps ties in scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (Layer(*a) != Layer(*b)) return Layer(*a) < Layer(*b);
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<UIDrawItem> items;
    for (Canvas* canvas : canvases) AddTree(canvas->gameObject(), *canvas, {}, true, items);
    return items;
}

}  // namespace engine
