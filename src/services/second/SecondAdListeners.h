#pragma once

#include <string>

#include "services/second/SecondAdTypes.h"

namespace services {

// The second network answers through listener objects. Every call arrives on the frame
// loop; hand the network a component (through ListenerRef) and a listener that has
// gone is simply not called.
class SecondStartListener {
public:
    virtual ~SecondStartListener() = default;
    virtual void Started() = 0;
    virtual void StartFailed(StartError error, const std::string& message) = 0;
};

class SecondLoadListener {
public:
    virtual ~SecondLoadListener() = default;
    virtual void PlacementLoaded(const std::string& placementId) = 0;
    virtual void PlacementLoadFailed(const std::string& placementId, PlacementLoadError error, const std::string& message) = 0;
};

class SecondShowListener {
public:
    virtual ~SecondShowListener() = default;
    virtual void ShowFailed(const std::string& placementId, PlacementShowError error, const std::string& message) = 0;
    virtual void ShowStarted(const std::string& placementId) = 0;
    virtual void ShowClicked(const std::string& placementId) = 0;
    virtual void ShowEnded(const std::string& placementId, ShowResult state) = 0;
};

}  // namespace services
