/*
 * Parses the stored text afresh on each typed read; text that does not fit the asked type gives
 * false or zero, not an error.
 */
#include "services/remote/RemoteValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace services {

namespace {
constexpr std::array<std::string_view, 6> kTrueTexts{"1", "true", "t", "yes", "y", "on"};
}  // namespace

bool RemoteValue::AsBool() const {
    std::string lower = text_;
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kTrueTexts.begin(), kTrueTexts.end(), lower) != kTrueTexts.end();
}

std::int64_t RemoteValue::AsInt() const {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    // from_chars stops at the first character it cannot use, so without the end check "12abc"
    // would read as 12.
    return error == std::errc() && end == text_.data() + text_.size() ? value : 0;
}

double RemoteValue::AsNumber() const {
    double value = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    // from_chars also accepts "inf" and "nan"; isfinite turns those into 0.
    return error == std::errc() && end == text_.data() + text_.size() && std::isfinite(value) ? value : 0;
}

}  // namespace services
