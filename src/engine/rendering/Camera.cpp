#include "engine/rendering/Camera.h"

#include "engine/scene/ComponentRegistration.h"

SC_REGISTER_COMPONENT(engine::Camera, "Camera") {
    SC_FIELD(fieldOfView);
    SC_FIELD(nearClip);
    SC_FIELD(farClip);
    SC_FIELD(background);
}
