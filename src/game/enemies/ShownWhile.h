#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// Shows an object while it lives and hides it again when it goes. Held by a routine, it
// hides the object however the routine ends: run to its end, or cut short because its
// owner was hidden or destroyed, so a flash is never left showing for good.
class ShownWhile {
public:
    explicit ShownWhile(engine::Ref<engine::SceneObject> object);
    ~ShownWhile();
    ShownWhile(const ShownWhile&) = delete;
    ShownWhile& operator=(const ShownWhile&) = delete;

private:
    engine::Ref<engine::SceneObject> object_;
};

}  // namespace game
