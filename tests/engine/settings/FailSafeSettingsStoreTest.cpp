#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/settings/FailSafeSettingsStore.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsStoreError.h"

namespace {

using engine::FailSafeSettingsStore;
using engine::SettingsStore;

// A durable store whose writes fail from the n-th one on (a disk that filled up), or
// only for the listed keys.
class FailingStore final : public SettingsStore {
public:
    explicit FailingStore(int failFromWrite) : failFrom_(failFromWrite) {}

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override { return inner_.GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return inner_.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void SetInt(std::string_view key, std::int32_t value) override {
        Count(key);
        inner_.SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Count(key);
        inner_.SetString(key, value);
    }
    void Commit(const Batch& batch) override {
        Count(batch.writes().front().key);
        inner_.Commit(batch);
    }
    bool failing = true;

private:
    void Count(std::string_view key) {
        if (++writes_ >= failFrom_ && failing)
            throw engine::SettingsStoreError("profile store 'p.db': cannot save setting '" + std::string(key) + "': disk full");
    }
    engine::MemorySettingsStore inner_;
    int failFrom_;
    int writes_ = 0;
};

TEST(FailSafeSettingsStore, RefusedWritesStayInMemoryAndAreReportedInsteadOfThrown) {
    auto owned = std::make_unique<FailingStore>(3);
    FailingStore& durable = *owned;
    std::vector<std::string> reports;
    FailSafeSettingsStore store(std::move(owned), [&](const std::string& p) { reports.push_back(p); });

    store.SetInt("TotalCash", 500);
    store.SetString("sysString", "a");
    EXPECT_FALSE(store.unsaved());

    EXPECT_NO_THROW(store.SetInt("TotalCash", 900));  // the third write: the disk is full
    SettingsStore::Batch batch;
    batch.SetInt("TotalCash", 1000).SetInt("LevelsUnlocked1", 2);
    EXPECT_NO_THROW(store.Commit(batch));

    EXPECT_EQ(store.GetInt("TotalCash"), 1000) << "the run goes on with what it has in memory";
    EXPECT_EQ(store.GetInt("LevelsUnlocked1"), 2);
    EXPECT_EQ(durable.GetInt("TotalCash"), 500) << "nothing half-written reached the file";
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(store.failedWrites(), 2u);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("disk full"), std::string::npos);
    EXPECT_NE(store.firstProblem().find("'TotalCash'"), std::string::npos);

    // Once writes land again, the file's value is the one read.
    durable.failing = false;
    store.SetInt("TotalCash", 1200);
    EXPECT_EQ(durable.GetInt("TotalCash"), 1200);
    EXPECT_EQ(store.GetInt("TotalCash"), 1200);
    EXPECT_EQ(store.GetInt("LevelsUnlocked1"), 2) << "still only in memory";
}

}  // namespace
