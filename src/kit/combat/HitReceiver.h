#pragma once

#include "kit/combat/HitRecord.h"

namespace engine {
class SceneObject;
}

namespace kit {

// Implemented by every component that reacts to "OnHit": enemies, props, the kit's own
// health component. Components without it simply never hear of the hit.
class HitReceiver {
public:
    virtual ~HitReceiver() = default;
    virtual void OnHit(const HitRecord& hit) = 0;
};

// Sends "OnHit" to every component of `target` that receives hits, in component order.
// A receiver may destroy things while handling it; the object itself goes only at the end
// of the frame, so the remaining receivers are still called.
void SendHit(engine::SceneObject& target, const HitRecord& hit);

}  // namespace kit
