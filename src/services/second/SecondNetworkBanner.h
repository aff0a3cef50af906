#pragma once

#include <string>

#include "services/second/SecondAdTypes.h"

namespace services {

// The second network's one banner: placed, then shown for a placement (it loads first
// if it must) and hidden.
class SecondNetworkBanner {
public:
    virtual ~SecondNetworkBanner() = default;
    virtual void SetPosition(SecondBannerPlace position) = 0;
    virtual void Show(const std::string& placementId) = 0;
    // `destroy` also drops the loaded banner, so the next Show loads again.
    virtual void Hide(bool destroy) = 0;
    virtual bool loaded() const = 0;
    virtual bool showing() const = 0;
};

}  // namespace services
