#pragma once

#include <optional>
#include <string_view>

namespace services {

// The answer of the services' dependency check; only Available lets them start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view ToString(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromString(std::string_view name);

}  // namespace services
