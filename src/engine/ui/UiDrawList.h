#pragma once

#include <vector>

#include "engine/core/Rect.h"

namespace engine {

class Canvas;
class Engine;
class SceneObject;

struct UIDrawItem {
    SceneObject* object;
    Canvas* canvas;  // the root canvas it is drawn with
    Rect rect;
};

// The UI as it is drawn, back to front: canvases by layer (see Canvas), and inside a
// canvas each object before its children and children in order, so later siblings and
// children are on top. Only active objects on enabled canvases appear; a disabled
// nested canvas hides what is inside it. The window draws this list in order and taps
// search it from the end, so what is seen on top is what gets the tap.
class UiDrawList {
public:
    static std::vector<UIDrawItem> Collect(const Engine& engine);
};

}  // namespace engine
