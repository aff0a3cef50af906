#include "game/props/waterTitlingeffect.h"

#include "engine/core/Engine.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void waterTitlingeffect::OnBegin() { rend = Get<engine::Renderer>(); }

// The renderer's own material, so that other water sharing the look keeps its own pace.
void waterTitlingeffect::OnFrame() {
    temp += time().delta();
    if (rend) rend->material().SetTextureOffset({0, temp * speed});
}

}  // namespace game

SC_REGISTER_COMPONENT(game::waterTitlingeffect, "waterTitlingeffect") {
    SC_FIELD(rend);
    SC_FIELD(temp);
    SC_FIELD(speed);
}
