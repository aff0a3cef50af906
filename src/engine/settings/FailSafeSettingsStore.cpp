/*
 * Reads look in the in-memory values first and fall back to the durable store. Both setters wrap
 * their value in a one-entry batch, so every write goes through one guarded path that knows what
 * to keep if the durable store throws. A write that lands also triggers a retry of whatever
 * earlier failures left in memory.
 */
#include "engine/settings/FailSafeSettingsStore.h"

#include <utility>

#include "engine/settings/SettingsStoreError.h"

namespace engine {

FailSafeSettingsStore::FailSafeSettingsStore(std::unique_ptr<SettingsStore> durable, Reporter report)
    : durable_(std::move(durable)), report_(std::move(report)) {}

std::int32_t FailSafeSettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    // Memory wins because the durable store may still hold an older value for a key whose write
    // was refused.
    return kept_.HasKey(key) ? kept_.GetInt(key, fallback) : durable_->GetInt(key, fallback);
}

std::string FailSafeSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    return kept_.HasKey(key) ? kept_.GetString(key, fallback) : durable_->GetString(key, fallback);
}

bool FailSafeSettingsStore::HasKey(std::string_view key) const { return kept_.HasKey(key) || durable_->HasKey(key); }

void FailSafeSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Batch batch;
    batch.SetInt(key, value);
    Guard(batch, [&] { durable_->SetInt(key, value); });
}

void FailSafeSettingsStore::SetString(std::string_view key, std::string_view value) {
    Batch batch;
    batch.SetString(key, value);
    Guard(batch, [&] { durable_->SetString(key, value); });
}

void FailSafeSettingsStore::Commit(const Batch& batch) {
    Guard(batch, [&] { durable_->Commit(batch); });
}

void FailSafeSettingsStore::Guard(const Batch& batch, const std::function<void()>& write) {
    try {
        write();
    } catch (const SettingsStoreError& error) {
        // The whole batch is kept, since a refused Commit stores none of it; exceptions of other
        // types pass through to the caller.
        kept_.Commit(batch);
        ++failedWrites_;
        if (firstProblem_.empty()) firstProblem_ = error.what();
        lastProblem_ = error.what();
        if (report_) report_(std::string(error.what()) + "; the game goes on and saves it once the profile takes writes again");
        return;
    }
    if (kept_.Size() == 0) return;
    // A later write that lands replaces what memory held for the key; and the file takes
    // writes again, so what it refused before goes now.
    for (const Batch::Write& landed : batch.writes()) kept_.Erase(landed.key);
    // Landed keys must be gone by now: with 50 kept for a key and 80 just landed, this would write
    // 50 back over 80. A failure here isn't counted or reported, only recorded in lastProblem_.
    WritePending();
}

bool FailSafeSettingsStore::WritePending() {
    if (kept_.Size() == 0) return true;
    Batch pending;
    for (Batch::Write& write : kept_.Entries()) {
        if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
            pending.SetInt(write.key, *number);
        } else {
            pending.SetString(write.key, std::get<std::string>(write.value));
        }
    }
    try {
        durable_->Commit(pending);
    } catch (const SettingsStoreError& error) {
        lastProblem_ = error.what();
        return false;
    }
    // Reached only after the commit succeeds, so a refused retry keeps every value for the next
    // one.
    kept_ = MemorySettingsStore();
    return true;
}

}  // namespace engine
