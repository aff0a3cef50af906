#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/settings/SettingsStore.h"

namespace engine {

// Passes everything to another store and tells an observer of every write that landed,
// in order, with the value it replaced (none when the key was new): how a transcript
// shows profile writes and how the run's checks see a value go down. Reads are not observed.
class ObservedSettingsStore final : public SettingsStore {
public:
    using Value = std::variant<std::int32_t, std::string>;
    using Observer = std::function<void(const std::string& key, const std::optional<Value>& before, const Value& value)>;

    explicit ObservedSettingsStore(std::unique_ptr<SettingsStore> inner) : inner_(std::move(inner)) {}

    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    SettingsStore& inner() { return *inner_; }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override { return inner_->GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return inner_->GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Commit(const Batch& batch) override;

private:
    std::optional<Value> Before(std::string_view key) const;

    std::unique_ptr<SettingsStore> inner_;
    Observer observer_;
};

}  // namespace engine
