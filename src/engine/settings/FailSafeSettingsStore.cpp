/*
 * Layers a memory store over a durable one. Every write tries the durable store first through
 * Guard, which gets it in two forms: a call to run and a batch to remember if that call is
 * refused. Reads ask kept_ first, because a key found there is newer than the durable value.
 */
#include "engine/settings/FailSafeSettingsStore.h"

#include <utility>

#include "engine/settings/SettingsStoreError.h"

namespace engine {

FailSafeSettingsStore::FailSafeSettingsStore(std::unique_ptr<SettingsStore> durable, Reporter report)
    : durable_(std::move(durable)), report_(std::move(report)) {}

std::int32_t FailSafeSettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    // A key kept as text hides an older int in the durable store: the result is then the fallback,
    // not the stale number.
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
        kept_.Commit(batch);
        // Counts refused calls, not keys: a refused batch of three writes adds one.
        ++failedWrites_;
        if (firstProblem_.empty()) firstProblem_ = error.what();
        if (report_) report_(std::string(error.what()) + "; the game goes on, but this is not saved");
        return;
    }
    // A later write that lands replaces what memory held for the key.
    if (kept_.Size() == 0) return;
    // If 5 was refused and 7 then lands, leaving 5 in kept_ would make reads return it instead of
    // 7.
    for (const Batch::Write& landed : batch.writes()) kept_.Erase(landed.key);
}

}  // namespace engine
