#pragma once

#include <string>

#include "services/second/SecondAdTypes.h"

namespace services {

// The second network answers through listener objects. Every call arrives on the frame
// loop; hand the network a component (through ListenerRef) and a listener that has
// gone is simply not called.
class SecondInitializationListener {
public:
    virtual ~SecondInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class SecondLoadListener {
public:
    virtual ~SecondLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class SecondShowListener {
public:
    virtual ~SecondShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

}  // namespace services
