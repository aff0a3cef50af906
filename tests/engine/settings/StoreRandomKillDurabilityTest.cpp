// Kills a process that writes the profile store at random moments (SIGKILL, so nothing
// gets to clean up), then opens the store the way the next start of the game would and
// checks it: it must open, pass SQLite's integrity check, hold every write whose call had
// returned, and hold each batch whole or not at all.
//
// ./test runs a short form. The full run, with its figures on the last line:
//   SC_DURABILITY_KILLS=1000 ctest --preset dev -L durability -R RandomKill -V
// SC_DURABILITY_SEED picks the writes and the kill delays, so a failure repeats with the
// same writes; where a kill lands inside them still depends on the machine's timing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/settings/SqliteSettingsStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::SqliteSettingsStore;
using Value = std::variant<std::int32_t, std::string>;

constexpr int kDefaultKills = 50;
constexpr std::uint64_t kDefaultSeed = 19;
constexpr int kKillsPerStore = 25;  // a fresh file now and then, so kills also land while one is created
constexpr int kKeys = 40;
constexpr int kMaxDelayUs = 20'000;
// Now and then a writer runs long enough for SQLite to fold its log back into the file
// (about every thousand pages), so some kills land in or after that too.
constexpr int kLongRunEvery = 8;
constexpr int kMaxLongDelayUs = 400'000;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') ADD_FAILURE() << name << " is not a whole number: " << text;
    return value;
}

// SplitMix64: small, and the same numbers on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

std::string KeyName(int index) { return "key." + std::to_string(index); }

// Write number `serial` of a run, made again from the seed by the checker. Every value
// carries its serial, so an old value can never pass for a newer one; keys change type now
// and then, and some strings are longer than a page.
struct Operation {
    bool batch = false;
    std::vector<SettingsStore::Batch::Write> writes;
};

Operation MakeOperation(std::uint64_t seed, std::int64_t serial) {
    Random random(seed ^ (static_cast<std::uint64_t>(serial) * 0xD1B54A32D192ED03ull));
    Operation op;
    const int kind = random.Below(10);
    op.batch = kind >= 7;
    const int count = op.batch ? 2 + random.Below(5) : 1;
    std::vector<bool> used(kKeys, false);
    for (int i = 0; i < count; ++i) {
        int key = random.Below(kKeys);
        while (used[key]) key = (key + 1) % kKeys;
        used[key] = true;
        const bool text = op.batch ? random.Below(2) == 0 : kind >= 4;
        if (text) {
            const int length = random.Below(8) == 0 ? 4000 + random.Below(4000) : random.Below(64);
            std::string value = "v" + std::to_string(serial) + "." + std::to_string(i) + ":";
            value.append(static_cast<std::size_t>(length), static_cast<char>('a' + serial % 26));
            op.writes.push_back({KeyName(key), std::move(value)});
        } else {
            const auto number = static_cast<std::int32_t>(serial * 8 + i);
            op.writes.push_back({KeyName(key), serial % 2 == 0 ? number : -number});
        }
    }
    return op;
}

void Apply(SettingsStore& store, const Operation& op) {
    if (op.batch) {
        SettingsStore::Batch batch;
        for (const auto& write : op.writes) {
            if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
                batch.SetInt(write.key, *number);
            } else {
                batch.SetString(write.key, std::get<std::string>(write.value));
            }
        }
        store.Commit(batch);
        return;
    }
    const auto& write = op.writes.front();
    if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
        store.SetInt(write.key, *number);
    } else {
        store.SetString(write.key, std::get<std::string>(write.value));
    }
}

bool Holds(const SettingsStore& store, const std::string& key, const Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return store.GetInt(key, ~*number) == *number;
    const std::string& text = std::get<std::string>(value);
    return store.GetString(key, text + "?") == text;
}

// Shared with the writer, and still readable after it is killed.
struct Progress {
    std::atomic<int> stage{0};                  // 1 while the store opens, 2 once it writes
    std::atomic<std::int64_t> acknowledged{0};  // serial of the last write whose call returned
    char error[512] = {};
};

[[noreturn]] void RunWriter(const fs::path& file, std::uint64_t seed, std::int64_t firstSerial, Progress* progress) {
    progress->stage.store(1, std::memory_order_release);
    try {
        auto store = SqliteSettingsStore::Open(file);
        progress->stage.store(2, std::memory_order_release);
        for (std::int64_t serial = firstSerial;; ++serial) {
            Apply(*store, MakeOperation(seed, serial));
            progress->acknowledged.store(serial, std::memory_order_release);
        }
    } catch (const std::exception& error) {
        std::snprintf(progress->error, sizeof progress->error, "%s", error.what());
    }
    _exit(1);
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// How often the writer's log was checkpointed and started over: its header counts it.
// The checker's own close removes the log, so each writer starts from zero.
std::uint32_t CheckpointsInLog(const fs::path& file) {
    std::ifstream log(file.string() + "-wal", std::ios::binary);
    unsigned char header[16] = {};
    if (!log.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return (std::uint32_t{header[12]} << 24) | (std::uint32_t{header[13]} << 16) | (std::uint32_t{header[14]} << 8) | header[15];
}

struct Figures {
    int kills = 0;
    int storesChecked = 0;
    int storeFiles = 0;
    int corruptStores = 0;
    int lostAcknowledgedWrites = 0;
    int partialBatches = 0;
    int killsDuringOpen = 0;
    int killsWithBatchInFlight = 0;
    int killsAfterCheckpoint = 0;
    std::int64_t acknowledgedWrites = 0;
};

TEST(StoreRandomKillDurabilityTest, KillsAtRandomMomentsLoseNoAcknowledgedWriteAndSplitNoBatch) {
    const int kills = static_cast<int>(FromEnvironment("SC_DURABILITY_KILLS", kDefaultKills));
    const std::uint64_t seed = FromEnvironment("SC_DURABILITY_SEED", kDefaultSeed);
    testing_support::TempFolder folder;
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress;
    Random delays(seed);
    Figures figures;
    const auto began = std::chrono::steady_clock::now();

    fs::path file;
    std::map<std::string, Value> expected;  // what every acknowledged write left
    std::int64_t nextSerial = 1;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(round));
        if (round % kKillsPerStore == 0) {
            file = folder.path() / ("profile" + std::to_string(round / kKillsPerStore) + ".db");
            expected.clear();
            ++figures.storeFiles;
        }
        const std::int64_t firstSerial = nextSerial;
        progress->stage.store(0);
        progress->acknowledged.store(firstSerial - 1);
        progress->error[0] = '\0';

        const pid_t writer = fork();
        ASSERT_GE(writer, 0) << "fork failed";
        if (writer == 0) RunWriter(file, seed, firstSerial, progress);
        while (progress->stage.load(std::memory_order_acquire) == 0) std::this_thread::yield();
        const bool longRun = delays.Below(kLongRunEvery) == 0;
        std::this_thread::sleep_for(std::chrono::microseconds(delays.Below(longRun ? kMaxLongDelayUs : kMaxDelayUs)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << progress->error;
        ++figures.kills;

        const std::int64_t acknowledged = progress->acknowledged.load(std::memory_order_acquire);
        figures.acknowledgedWrites += acknowledged - firstSerial + 1;
        const bool opened = progress->stage.load(std::memory_order_acquire) == 2;
        if (!opened) ++figures.killsDuringOpen;
        for (std::int64_t serial = firstSerial; serial <= acknowledged; ++serial) {
            for (auto& write : MakeOperation(seed, serial).writes) expected[write.key] = std::move(write.value);
        }
        // The one write that may have been under way: it may or may not be there.
        const Operation inFlight = MakeOperation(seed, acknowledged + 1);
        if (opened && inFlight.batch) ++figures.killsWithBatchInFlight;
        if (CheckpointsInLog(file) > 0) ++figures.killsAfterCheckpoint;
        nextSerial = acknowledged + 2;

        ++figures.storesChecked;
        std::unique_ptr<SqliteSettingsStore> store;
        try {
            store = SqliteSettingsStore::Open(file);
        } catch (const std::exception& error) {
            ++figures.corruptStores;
            ADD_FAILURE() << "the store no longer opens: " << error.what();
        }
        if (store) {
            const std::string integrity = IntegrityCheck(file);
            if (integrity != "ok") {
                ++figures.corruptStores;
                ADD_FAILURE() << "integrity check: " << integrity;
            }
            int landed = 0;
            for (const auto& write : inFlight.writes) landed += Holds(*store, write.key, write.value) ? 1 : 0;
            const auto count = static_cast<int>(inFlight.writes.size());
            if (landed != 0 && landed != count) {
                ++figures.partialBatches;
                ADD_FAILURE() << "batch " << acknowledged + 1 << " kept " << landed << " of its " << count << " writes";
            }
            for (int index = 0; index < kKeys; ++index) {
                const std::string key = KeyName(index);
                bool inFlightKey = false;
                for (const auto& write : inFlight.writes) {
                    if (write.key == key && Holds(*store, key, write.value)) inFlightKey = true;
                }
                if (inFlightKey) continue;
                const auto it = expected.find(key);
                const bool kept = it == expected.end() ? !store->HasKey(key) : Holds(*store, key, it->second);
                if (!kept) {
                    ++figures.lostAcknowledgedWrites;
                    ADD_FAILURE() << key << " lost its acknowledged value";
                }
            }
            // Carry on from what the store now holds: what landed of the write under way counts.
            for (const auto& write : inFlight.writes) {
                if (Holds(*store, write.key, write.value)) expected[write.key] = write.value;
            }
        }
        if (::testing::Test::HasFailure()) break;  // one broken store is enough to look at
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "durability: seed %llu, kills %d, stores checked %d (%d files), corrupt stores %d, lost acknowledged "
        "writes %d, partial batches %d; acknowledged sets and batches %lld, kills while the store opened %d, kills with a "
        "batch under way %d, kills after the writer checkpointed its log %d; %.1f s\n",
        static_cast<unsigned long long>(seed), figures.kills, figures.storesChecked, figures.storeFiles, figures.corruptStores,
        figures.lostAcknowledgedWrites, figures.partialBatches, static_cast<long long>(figures.acknowledgedWrites),
        figures.killsDuringOpen, figures.killsWithBatchInFlight, figures.killsAfterCheckpoint, seconds);
    EXPECT_EQ(figures.kills, kills);
    progress->~Progress();
    munmap(shared, sizeof(Progress));
}

}  // namespace
