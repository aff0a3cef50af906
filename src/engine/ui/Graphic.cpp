#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect Graphic::rect() const { return RectTransform::WorldRectOf(gameObject()); }

}  // namespace engine
