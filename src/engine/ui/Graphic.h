#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

// Something drawn on a canvas: a text or an image. With `catchesTaps` set it catches
// taps over its rectangle, so a panel's backdrop blocks the buttons behind it even
// though the panel itself does nothing with the tap. A disabled graphic is neither
// drawn nor tapped.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool catchesTaps = true;

    Rect rect() const;
    // Live (enabled on an active object) and so drawn.
    bool visible() const { return live(); }

protected:
    Graphic() = default;
};

}  // namespace engine
