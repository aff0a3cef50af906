#pragma once

namespace desktop {

// What the player's settings ask of the picture. The window fills it from the settings
// and the scene renderer reads it every frame, so a change shows at once.
struct RenderSettings {
    enum class Quality { Low, Medium, High };
    bool shadows = true;
    // Effects and scenery detail: low leaves the ground grid out, medium draws its
    // five-metre lines only, high draws every metre.
    Quality effects = Quality::High;
};

// What a renderer can draw of those settings, for the settings panel to say truthfully.
struct RenderFeatures {
    bool shadows = false;
    bool particles = false;
};

}  // namespace desktop
