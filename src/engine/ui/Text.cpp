#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistration.h"

SC_REGISTER_COMPONENT(engine::Text, "Text") {
    using engine::Text;
    Text::RegisterFields(r);
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("bold", &Text::bold);
    r.Field("alignment", &Text::alignment);
    r.Method("SetText", &Text::SetText);
}
