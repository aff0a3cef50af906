/*
 * Turns readiness statuses into text and back through one shared table, so both directions agree.
 */
#include "services/core/Readiness.h"

#include <array>
#include <utility>

namespace services {

namespace {
constexpr std::array<std::pair<Readiness, std::string_view>, 8> kNames{{
    {Readiness::Ready, "ready"},
    {Readiness::Disabled, "disabled"},
    {Readiness::Invalid, "invalid"},
    {Readiness::Missing, "missing"},
    {Readiness::NoPermission, "no permission"},
    {Readiness::NeedsUpdate, "needs update"},
    {Readiness::Updating, "updating"},
    {Readiness::OtherProblem, "other problem"},
}};
}  // namespace

std::string_view ToString(Readiness status) {
    for (const auto& [value, name] : kNames) {
        if (value == status) return name;
    }
    // Reached only by a value without a row in kNames; its text then reads back as OtherProblem.
    return "other problem";
}

std::optional<Readiness> ReadinessFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    // The match is exact and case-sensitive: "Ready" gives nullopt, not OtherProblem.
    return std::nullopt;
}

}  // namespace services
