#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsStore.h"

namespace engine {

// Keeps the game playing when the profile cannot be written (a full disk, a file made
// read-only, a damaged page found mid-play): a refused write is kept in memory, so the
// rest of the run sees it, and is reported once per failure through `report`. What is kept
// goes to the file with the next write that lands (the disk has room again) and at exit
// (`WritePending`); `unsaved()` then tells the player whether anything is still lost.
class FailSafeSettingsStore final : public SettingsStore {
public:
    using Reporter = std::function<void(const std::string& problem)>;

    explicit FailSafeSettingsStore(std::unique_ptr<SettingsStore> durable, Reporter report = {});

    void SetReporter(Reporter report) { report_ = std::move(report); }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void Commit(const Batch& batch) override;

    // Tries once more to write every value still kept only in memory, in one batch; true
    // when none is left.
    bool WritePending();

    // Values that reached memory but not the file.
    bool unsaved() const { return kept_.Size() > 0; }
    std::size_t unsavedValues() const { return kept_.Size(); }
    // Writes refused during the run, whether saved since or not, and why the first and the
    // latest of them failed.
    std::size_t failedWrites() const { return failedWrites_; }
    const std::string& firstProblem() const { return firstProblem_; }
    const std::string& lastProblem() const { return lastProblem_; }

private:
    // Runs a write on the durable store; on failure keeps it in memory and reports it.
    void Guard(const Batch& batch, const std::function<void()>& write);

    std::unique_ptr<SettingsStore> durable_;
    Reporter report_;
    MemorySettingsStore kept_;  // values the durable store refused
    std::size_t failedWrites_ = 0;
    std::string firstProblem_;
    std::string lastProblem_;
};

}  // namespace engine
