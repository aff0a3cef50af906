#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/settings/FailSafeSettingsStore.h"
#include "support/FaultyStore.h"

namespace {

using engine::FailSafeSettingsStore;
using engine::SettingsStore;

TEST(FailSafeSettingsStore, RefusedWritesStayInMemoryAndAreReportedInsteadOfThrown) {
    auto owned = std::make_unique<testing_support::FaultyStore>(testing_support::FaultyStore::FailingFrom(3));
    // The reference is taken before the move, which hands over the pointer and leaves the object
    // where it is, so the test can still switch failures off and read the file's side.
    testing_support::FaultyStore& durable = *owned;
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
    // The refused batch counts as one failed write though it holds two values: one set and one
    // commit make 2.
    EXPECT_EQ(store.failedWrites(), 2u);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("disk is full"), std::string::npos);
    EXPECT_NE(store.firstProblem().find("'TotalCash'"), std::string::npos);

    // Once writes land again, the file's value is the one read, and what it refused before
    // goes with it.
    durable.failing = false;
    store.SetInt("TotalCash", 1200);
    EXPECT_EQ(durable.GetInt("TotalCash"), 1200);
    EXPECT_EQ(store.GetInt("TotalCash"), 1200);
    EXPECT_EQ(durable.GetInt("LevelsUnlocked1"), 2) << "the refused unlock is saved now";
    EXPECT_FALSE(store.unsaved());
    // The count is a running total, so a later success clears unsaved() but leaves it at 2.
    EXPECT_EQ(store.failedWrites(), 2u);
}

// The disk full to the end of play: at exit the program asks once more, and says so when
// that fails too.
TEST(FailSafeSettingsStore, WhatIsPendingIsWrittenWhenAskedOnceThereIsRoom) {
    auto owned = std::make_unique<testing_support::FaultyStore>(testing_support::FaultyStore::FailingFrom(1));
    testing_support::FaultyStore& durable = *owned;
    FailSafeSettingsStore store(std::move(owned));
    store.SetInt("LevelNo0Chapter0Stars", 3);
    store.SetString("sysString", "5249");
    EXPECT_FALSE(store.WritePending());
    // This counts waiting values.
    EXPECT_EQ(store.unsavedValues(), 2u);
    EXPECT_NE(store.lastProblem().find("disk is full"), std::string::npos);

    durable.failing = false;
    EXPECT_TRUE(store.WritePending());
    EXPECT_FALSE(store.unsaved());
    EXPECT_EQ(durable.GetInt("LevelNo0Chapter0Stars"), 3);
    EXPECT_EQ(durable.GetString("sysString"), "5249");
}

}  // namespace
