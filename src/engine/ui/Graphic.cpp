#include "engine/ui/Graphic.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/UiRect.h"

namespace engine {

Rect Graphic::rect() const { return UiRect::WorldRectOf(object()); }

}  // namespace engine

// The fields every graphic has; each kind of graphic takes them with SC_INHERIT.
SC_REGISTER_BASE(engine::Graphic, "Graphic") {
    SC_FIELD(color);
    SC_FIELD(catchesTaps);
}
