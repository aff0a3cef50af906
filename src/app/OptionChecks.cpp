/*
 * Judges the text of an option and answers with an empty string or a message that tells what was
 * expected. The numeric checks require the whole text to be used up, so "10s" is refused instead
 * of passing as 10. CheckSpeed builds on NumberFrom.
 */
#include "app/OptionChecks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

namespace app {

std::string CheckSeconds(const std::string& text) {
    double value = 0;
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        if (used != text.size()) return "not a number: " + text;
    } catch (const std::exception&) {
        // std::stod throws both for text without a number and for one beyond the range of double.
        return "not a number: " + text;
    }
    // std::stod also reads "nan" and "inf"; NaN would slip past both comparisons.
    if (!std::isfinite(value) || value <= 0 || value > kMaxSeconds)
        return fmt::format("must be more than 0 and at most {} seconds, got {}", kMaxSeconds, text);
    return {};
}

std::function<std::string(const std::string&)> NumberFrom(double min, double max, std::string unit) {
    // The function holds its own copy of the unit because it outlives this call.
    return [min, max, unit = std::move(unit)](const std::string& text) -> std::string {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= min && value <= max)
            return {};
        return fmt::format("must be a number from {} to {} {}, got \"{}\"", min, max, unit, text);
    };
}

std::string CheckSeed(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return "must be a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
    // Digits alone can still be too many: 18446744073709551616 makes std::stoull throw.
    try {
        (void)std::stoull(text);
    } catch (const std::exception&) {
        return "is out of range (at most 18446744073709551615), got " + text;
    }
    return {};
}

std::string CheckSpeed(const std::string& text) {
    if (text == "max") return {};
    // Only whether this is empty matters; its wording does not mention "max".
    const std::string problem = NumberFrom(kSlowestSpeed, kFastestSpeed, "times real time")(text);
    return problem.empty() ? problem
                           : fmt::format("must be a factor of real time from {} to {} (such as 10) or \"max\", got {}",
                                         kSlowestSpeed, kFastestSpeed, text);
}

std::string CheckNotEmpty(const std::string& text) { return text.empty() ? "must not be empty" : std::string(); }

}  // namespace app
