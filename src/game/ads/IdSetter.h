#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On a button: chooses which reward the next completed rewarded video grants.
class IdSetter : public engine::Behaviour {
public:
    int ID = 0;

    void GetId();
};

}  // namespace game
