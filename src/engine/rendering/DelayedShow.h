#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Part of an effect that comes later: each time its object comes on, `target` (a child
// that waits inactive) is switched on `seconds` of game time after, as a fuse's bang
// follows its hiss.
class DelayedShow : public Behaviour {
public:
    Ref<SceneObject> target;
    float seconds = 1.0f;

protected:
    void OnActivate() override;
};

}  // namespace engine
