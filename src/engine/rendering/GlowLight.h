#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Light thrown by a glowing prop (a street lamp, an alarm beacon, a laser): it brightens
// surfaces within `range` of its object, fading to nothing at the edge. It shines while
// its object is active, so a lamp that switches its lit part on and off switches its
// light with it. `pulse` swells it that many times a second (an alarm), `flicker` shakes
// it at random (a faulty lamp, a laser), `fade` lets it die away (a muzzle flash, a blast).
class GlowLight : public Component {
public:
    Color color{1.0f, 0.85f, 0.6f, 1};
    float intensity = 1.0f;
    float range = 8.0f;    // metres
    float pulse = 0.0f;    // swells a second; 0: steady
    float flicker = 0.0f;  // 0..1 of its brightness shaken away at random
    float fade = 0.0f;     // seconds to die away after it comes on (a flash); 0: it stays

    // Its brightness at `seconds` of real time (pulse and flicker), as the window draws it.
    float BrightnessAt(double seconds) const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class Rendering;
    std::size_t listIndex_ = SIZE_MAX;  // place in the Rendering system's list while live
    std::uint64_t seed_ = 0;            // from its path: each lamp flickers its own way, the same every run
    double litAt_ = 0;                  // real time it came on
};

}  // namespace engine
