/*
 * Adds an argument-free Show to the full-screen ad; no reward is involved.
 */
#pragma once

#include "services/primary/FullScreenAd.h"

namespace services {

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace services
