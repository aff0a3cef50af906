#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "services/analytics/DependencyStatus.h"

namespace services {

// The analytics service: named events with at most one text or whole-number parameter,
// and the predefined level-up event. Events are logged on the main thread.
class AnalyticsClient {
public:
    // The predefined level-up event and its level parameter.
    static constexpr std::string_view kEventLevelUp = "level_up";
    static constexpr std::string_view kParameterLevel = "level";

    virtual ~AnalyticsClient() = default;

    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
    void LogLevelUp(std::int64_t level) { LogEvent(kEventLevelUp, kParameterLevel, level); }

    // Whether the services can run on this device; answered on the frame loop.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
};

}  // namespace services
