#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store that keeps everything the player owns between runs.
// Values are 32-bit integers or strings; an absent key reads as the caller's default.
// Every set is durable when it returns: nobody ever has to flush.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
};

}  // namespace engine
