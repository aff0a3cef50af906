#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistration.h"

SC_REGISTER_COMPONENT(engine::Text, "Text") {
    using engine::Text;
    Text::RegisterFields(r);
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("bold", &Text::bold);
    r.Field("align", &Text::align);
    r.Field("verticalAlign", &Text::verticalAlign);
    r.Method("SetText", &Text::SetText);
}
