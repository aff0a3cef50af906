/*
 * Registers the label's own fields and SetText by name, on top of those of Graphic.
 */
#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistration.h"

SC_REGISTER_COMPONENT(engine::Text, "Text") {
    using engine::Text;
    SC_INHERIT(engine::Graphic);
    SC_FIELD(text);
    SC_FIELD(fontSize).Unit("reference px");
    SC_FIELD(bold);
    SC_FIELD(align);
    SC_FIELD(verticalAlign);
    SC_METHOD(SetText);
}
