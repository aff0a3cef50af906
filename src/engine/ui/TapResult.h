#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace engine {

enum class TapOutcome {
    Pressed,          // a button clicked
    Toggled,          // a toggle flipped
    NotInteractable,  // landed on a button or toggle that is switched off; nothing happened
    Blocked,          // landed on a graphic that catches taps but has no control above it
    Missed,           // nothing under the point catches taps
    NotFound,         // path taps: no object with that path
    Inactive,         // path taps: the object exists but is not active in the hierarchy
    NotOnScreen,      // path taps: the object is on no screen-space canvas, or has no area on it
    Covered           // something drawn over the whole game (a full-screen ad) took it
};

const char* ToString(TapOutcome outcome);

// What one tap did. `element` is the object that took it: the control that acted or
// refused, or the graphic that blocked it; null when nothing took it.
struct TapResult {
    TapOutcome outcome = TapOutcome::Missed;
    Ref<SceneObject> element;
    glm::vec2 point{0, 0};  // reference-canvas pixels
    std::string path;       // path taps: the path asked for

    bool acted() const { return outcome == TapOutcome::Pressed || outcome == TapOutcome::Toggled; }
    // One line for transcripts: "pressed Canvas/Menu/Play", "blocked by Canvas/Popup".
    std::string Describe() const;
};

}  // namespace engine
