#pragma once

#include "engine/core/Component.h"

namespace engine {

// Lets buttons and toggles show and hide objects: bind "@panel/ObjectActivator" with
// method "Activate" and an argument true or false, or leave the argument out on a
// toggle's change event to follow the toggle. It works on its own object, which may be
// inactive when the call arrives.
class ObjectActivator : public Component {
public:
    void Activate(bool active);
};

}  // namespace engine
