/*
 * Reads an event's optional parameter by type: each accessor copies the value out only if the
 * variant holds its type, so at most one answers.
 */
#include "services/analytics/AnalyticsEvent.h"

namespace services {

std::optional<std::string> AnalyticsEvent::textValue() const {
    if (!parameter) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&parameter->value)) return *text;
    return std::nullopt;
}

std::optional<std::int64_t> AnalyticsEvent::numberValue() const {
    if (!parameter) return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&parameter->value)) return *number;
    return std::nullopt;
}

}  // namespace services
