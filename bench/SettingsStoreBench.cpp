#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeyCount = 1000;

// A profile in a fresh temp folder that is removed when the benchmark ends.
class TempProfile {
public:
    TempProfile() {
        std::string pattern = (fs::temp_directory_path() / "sectorclear-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temp folder from " + pattern);
        }
        dir_ = pattern;
        store_ = engine::SqliteSettingsStore::Open(dir_ / "profile.db");
    }
    ~TempProfile() {
        store_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    engine::SqliteSettingsStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::SqliteSettingsStore> store_;
};

std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    keys.reserve(kKeyCount);
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        keys.push_back("Upgrade.Weapon" + std::to_string(i % 37) + ".Level" + std::to_string(i));
    }
    return keys;
}

// One durable write per iteration, cycling through keys so that both inserts and updates
// are measured along with the WAL checkpoints they trigger.
void BM_StoreSetInt(benchmark::State& state) {
    TempProfile profile;
    const std::vector<std::string> keys = MakeKeys();
    std::size_t i = 0;
    for (auto _ : state) {
        profile.store().SetInt(keys[i % kKeyCount], static_cast<std::int32_t>(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// A level's result as the game saves it: stars, the next unlock and the cash in one batch,
// with what follows it (the log folded back into the file).
void BM_StoreCommitResult(benchmark::State& state) {
    TempProfile profile;
    std::int32_t i = 0;
    for (auto _ : state) {
        engine::SettingsStore::Batch result;
        result.SetInt("LevelNo" + std::to_string(i % 9) + "Chapter1Stars", 1 + i % 3)
            .SetInt("LevelsUnlocked1", 1 + i % 9)
            .SetInt("TotalCash", i);
        profile.store().Commit(result);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreCommitResult)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Reads are served from memory; cycling through many keys keeps hashing and cache misses
// in the figure instead of timing one hot entry.
void BM_StoreGetInt(benchmark::State& state) {
    TempProfile profile;
    const std::vector<std::string> keys = MakeKeys();
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        profile.store().SetInt(keys[i], static_cast<std::int32_t>(i));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.store().GetInt(keys[i % kKeyCount], -1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
