#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsStoreError.h"

namespace testing_support {

// A settings store that refuses writes as a damaged or full disk would: every write from
// the n-th on, or every write that touches a chosen key. A refused batch stores nothing.
class FaultyStore final : public engine::SettingsStore {
public:
    static FaultyStore FailingFrom(int nthWrite) {
        FaultyStore store;
        store.failFrom_ = nthWrite;
        return store;
    }
    static FaultyStore RefusingKey(std::string key) {
        FaultyStore store;
        store.refusedKey_ = std::move(key);
        return store;
    }

    bool failing = true;  // switch off to let writes land again
    int writes() const { return writes_; }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override { return values_.GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return values_.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    void SetInt(std::string_view key, std::int32_t value) override {
        Check(key);
        values_.SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Check(key);
        values_.SetString(key, value);
    }
    void Commit(const Batch& batch) override {
        for (const Batch::Write& write : batch.writes()) Check(write.key);
        values_.Commit(batch);
    }

private:
    FaultyStore() = default;
    void Check(std::string_view key) {
        ++writes_;
        const bool refuse = failing && ((failFrom_ > 0 && writes_ >= failFrom_) || key == refusedKey_);
        if (refuse)
            throw engine::SettingsStoreError("profile store 'p.db': cannot save setting '" + std::string(key) +
                                             "': database or disk is full");
    }

    engine::MemorySettingsStore values_;
    int failFrom_ = 0;
    std::string refusedKey_;
    int writes_ = 0;
};

}  // namespace testing_support
