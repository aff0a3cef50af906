/*
 * Forks a child for each round that writes to one shared database file, reports over a pipe and is
 * then killed with SIGKILL. The parent waits for that report before it kills, then reopens the
 * file and reads back the values of this and all earlier rounds. The file carries over between
 * rounds, so each child opens what a killed one left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/settings/SqliteSettingsStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

constexpr int kRounds = 20;

class StoreDurabilityTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder_;
    // Must stay below folder_: members are initialized in declaration order, and this one reads
    // it.
    const fs::path dir_ = folder_.path();
};

// Differs per round and covers both signs: round 0 gives -40000, round 5 gives -405, round 6 gives
// 7514. None equals the -1 fallback used when reading.
std::int32_t ValueFor(int round) { return round * 7919 - 40'000; }

// The child opens the store, makes one set, tells the parent it returned, and waits to be
// killed. It never gets to close the store, so nothing but the set itself can save the value.
[[noreturn]] void RunChild(const fs::path& file, int round, int reportFd) {
    char status = 'E';
    try {
        auto store = SqliteSettingsStore::Open(file);
        if (round % 2 == 0) {
            store->SetInt("round." + std::to_string(round), ValueFor(round));
        } else {
            store->SetString("round." + std::to_string(round), "value " + std::to_string(ValueFor(round)));
        }
        store->SetInt("LastRound", round);
        // Sent only after both sets have returned; an exception before this leaves 'E' to be
        // reported.
        status = 'S';
        (void)!write(reportFd, &status, 1);
        for (;;) {
            pause();
        }
    } catch (...) {
        (void)!write(reportFd, &status, 1);
    }
    _exit(1);
}

TEST_F(StoreDurabilityTest, SetSurvivesSigkillRightAfterItReturns) {
    const fs::path file = dir_ / "profile.db";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) {
            close(fds[0]);
            RunChild(file, round, fds[1]);
        }
        // With the parent's copy open, read would block forever if the child died silently,
        // instead of returning 0.
        close(fds[1]);
        char status = 0;
        ssize_t got;
        do {
            got = read(fds[0], &status, 1);
        } while (got < 0 && errno == EINTR);
        close(fds[0]);
        // Kill and reap come before the checks on the report, so a failed one leaves no child
        // paused.
        kill(child, SIGKILL);
        int waitStatus = 0;
        ASSERT_EQ(waitpid(child, &waitStatus, 0), child);
        ASSERT_EQ(got, 1) << "the child died before reporting";
        ASSERT_EQ(status, 'S') << "the child could not open the store or set the value";
        ASSERT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL);

        // Everything set so far, by this child and every killed child before it, is there.
        auto store = SqliteSettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("LastRound", -1), round);
        for (int earlier = 0; earlier <= round; ++earlier) {
            const std::string key = "round." + std::to_string(earlier);
            if (earlier % 2 == 0) {
                EXPECT_EQ(store->GetInt(key, -1), ValueFor(earlier)) << key;
            } else {
                EXPECT_EQ(store->GetString(key), "value " + std::to_string(ValueFor(earlier))) << key;
            }
        }
    }
}

}  // namespace
