#include "game/props/rotating.h"

#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistration.h"

namespace game {

void rotating::OnFrame() {
    // No frame time enters here, so speed follows the frame rate: a yAngle of 2 turns 120 degrees
    // a second at 60 frames, 60 at 30.
    transform().Rotate(glm::vec3(xAngle, yAngle, zAngle), is_self ? engine::Space::Self : engine::Space::World);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::rotating, "rotating") {
    SC_FIELD(xAngle);
    SC_FIELD(yAngle);
    SC_FIELD(zAngle);
    SC_FIELD(is_self);
}
