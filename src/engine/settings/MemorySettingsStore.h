#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace engine {

// A settings store that lives only as long as the object: used by tests, and as the read
// mirror of the SQLite store. Each key holds either an int or a string; asking for the
// other type reads as the fallback.
class MemorySettingsStore final : public SettingsStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void Commit(const Batch& batch) override;

    std::size_t Size() const { return values_.size(); }
    // Every key with its value, sorted by key.
    std::vector<Batch::Write> Entries() const;
    void Erase(std::string_view key) {
        if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }

private:
    // Transparent so that lookups by string_view don't build a std::string per call.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    using Value = std::variant<std::int32_t, std::string>;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
