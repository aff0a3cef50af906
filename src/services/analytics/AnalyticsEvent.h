#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/util/Clock.h"

namespace services {

// One logged event, as kept for tests and written to the events file.
struct AnalyticsEvent {
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t> value;
    };

    std::string name;
    std::optional<Parameter> parameter;
    engine::Clock::TimePoint time{};

    // The parameter's value if it is text / a number; empty otherwise.
    std::optional<std::string> textValue() const;
    std::optional<std::int64_t> numberValue() const;
};

}  // namespace services
