#pragma once

#include <cstdint>
#include <string>

namespace services {

enum class ValueOrigin { Unset, Default, Server };

// One remote-configuration value as text, read in the type the caller wants. A key
// that is neither fetched nor defaulted reads as the static value: false, 0, "".
class RemoteValue {
public:
    RemoteValue() = default;
    RemoteValue(std::string text, ValueOrigin source) : text_(std::move(text)), source_(source) {}

    // "true", "1", "yes", "on" and their like are true; anything else is false.
    bool AsBool() const;
    std::int64_t AsInt() const;  // 0 when the text is not a whole number
    double AsNumber() const;     // 0 when the text is not a number
    const std::string& AsText() const { return text_; }
    ValueOrigin Source() const { return source_; }

private:
    std::string text_;
    ValueOrigin source_ = ValueOrigin::Unset;
};

}  // namespace services
