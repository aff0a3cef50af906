#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// For a button or scene event: asks the facade for an interstitial.
class adsCaller : public engine::Behaviour {
public:
    void InterstitialAds();
};

}  // namespace game
