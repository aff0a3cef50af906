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
// rest of the run sees it, and is reported once per failure through `report`. The program
// asks `unsaved()` at exit to tell the player that progress could not be saved.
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

    // Writes that reached memory but not the file, and why the first of them failed.
    bool unsaved() const { return failedWrites_ > 0; }
    std::size_t failedWrites() const { return failedWrites_; }
    const std::string& firstProblem() const { return firstProblem_; }

private:
    // Runs a write on the durable store; on failure keeps it in memory and reports it.
    void Guard(const Batch& batch, const std::function<void()>& write);

    std::unique_ptr<SettingsStore> durable_;
    Reporter report_;
    MemorySettingsStore kept_;  // values the durable store refused
    std::size_t failedWrites_ = 0;
    std::string firstProblem_;
};

}  // namespace engine
