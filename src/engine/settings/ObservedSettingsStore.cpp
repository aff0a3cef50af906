#include "engine/settings/ObservedSettingsStore.h"

namespace engine {

void ObservedSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    inner_->SetInt(key, value);
    if (observer_) observer_(std::string(key), value);
}

void ObservedSettingsStore::SetString(std::string_view key, std::string_view value) {
    inner_->SetString(key, value);
    if (observer_) observer_(std::string(key), std::string(value));
}

void ObservedSettingsStore::Commit(const Batch& batch) {
    inner_->Commit(batch);
    if (!observer_) return;
    for (const Batch::Write& write : batch.writes()) observer_(write.key, write.value);
}

}  // namespace engine
