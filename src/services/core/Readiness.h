#pragma once

#include <optional>
#include <string_view>

namespace services {

// The answer of the services' dependency check; only Ready lets them start.
enum class Readiness {
    Ready,
    Disabled,
    Invalid,
    Missing,
    NoPermission,
    NeedsUpdate,
    Updating,
    OtherProblem,
};

std::string_view ToString(Readiness status);
std::optional<Readiness> ReadinessFromName(std::string_view name);

}  // namespace services
