#include "engine/ui/Graphic.h"

#include "engine/ui/UiRect.h"

namespace engine {

Rect Graphic::rect() const { return UiRect::WorldRectOf(object()); }

}  // namespace engine
