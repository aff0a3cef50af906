/*
 * Registers Camera with its four fields, giving units to the angle and clip distances.
 */
#include "engine/rendering/Camera.h"

#include "engine/scene/ComponentRegistration.h"

SC_REGISTER_COMPONENT(engine::Camera, "Camera") {
    SC_FIELD(fieldOfView).Unit("° (vertical)");
    SC_FIELD(nearClip).Unit("m");
    SC_FIELD(farClip).Unit("m");
    SC_FIELD(background);
}
