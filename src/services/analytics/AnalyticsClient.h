#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "services/core/Readiness.h"

namespace services {

// The analytics service: named events with at most one text or whole-number parameter,
// and the predefined level-up event. Events are logged on the main thread.
class AnalyticsClient {
public:
    // The predefined level-up event and its level parameter.
    static constexpr std::string_view kLevelUpEvent = "level_up";
    static constexpr std::string_view kLevelParameter = "level";

    virtual ~AnalyticsClient() = default;

    virtual void Record(std::string_view name) = 0;
    virtual void Record(std::string_view name, std::string_view parameter, std::string_view value) = 0;
    virtual void Record(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
    void RecordLevelUp(std::int64_t level) { Record(kLevelUpEvent, kLevelParameter, level); }

    // Whether the services can run on this device; answered on the frame loop.
    virtual void CheckDependencies(std::function<void(Readiness)> onDone) = 0;
};

}  // namespace services
