#pragma once

#include <cstdint>
#include <string>

namespace services {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One remote-configuration value as text, read in the type the caller wants. A key
// that is neither fetched nor defaulted reads as the static value: false, 0, "".
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // "true", "1", "yes", "on" and their like are true; anything else is false.
    bool BooleanValue() const;
    std::int64_t LongValue() const;  // 0 when the text is not a whole number
    double DoubleValue() const;      // 0 when the text is not a number
    const std::string& StringValue() const { return text_; }
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace services
