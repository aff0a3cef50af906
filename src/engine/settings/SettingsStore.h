#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The persistent key-value store that keeps everything the player owns between runs.
// Values are 32-bit integers or strings; an absent key reads as the caller's default.
// Every set is durable when it returns: nobody ever has to flush.
class SettingsStore {
public:
    // Writes that belong together (cash and what it paid for, a level's stars and the
    // next unlock): Commit stores all of them or, when the store refuses, none.
    class Batch {
    public:
        struct Write {
            std::string key;
            std::variant<std::int32_t, std::string> value;
        };
        Batch& SetInt(std::string_view key, std::int32_t value) {
            writes_.push_back({std::string(key), value});
            return *this;
        }
        Batch& SetString(std::string_view key, std::string_view value) {
            writes_.push_back({std::string(key), std::string(value)});
            return *this;
        }
        bool empty() const { return writes_.empty(); }
        // The value the batch will leave for `key`, or null when it does not write it.
        const std::variant<std::int32_t, std::string>* Find(std::string_view key) const {
            for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
                if (it->key == key) return &it->value;
            }
            return nullptr;
        }
        // In the order they were added; a later write of a key wins.
        const std::vector<Write>& writes() const { return writes_; }

    private:
        std::vector<Write> writes_;
    };

    virtual ~SettingsStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // All of the batch or nothing; durable when it returns, like a single set.
    virtual void Commit(const Batch& batch) = 0;
};

}  // namespace engine
