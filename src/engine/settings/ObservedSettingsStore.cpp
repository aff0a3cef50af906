#include "engine/settings/ObservedSettingsStore.h"

namespace engine {

// A key holds an int or a text; the store answers the other kind with the fallback, so
// asking for the text with a marker that no int-holding key could return tells them apart.
std::optional<ObservedSettingsStore::Value> ObservedSettingsStore::Before(std::string_view key) const {
    if (!observer_ || !inner_->HasKey(key)) return std::nullopt;
    constexpr std::string_view kNotText = "\x01not text";
    // Built in place: GCC 12 at -O2 with the sanitizers took a moved variant temporary for
    // uninitialised (-Wmaybe-uninitialized), which broke the asan build.
    std::optional<Value> before;
    if (std::string text = inner_->GetString(key, kNotText); text != kNotText) {
        before.emplace(std::in_place_index<1>, std::move(text));
    } else {
        before.emplace(std::in_place_index<0>, inner_->GetInt(key, 0));
    }
    return before;
}

void ObservedSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    std::optional<Value> before = Before(key);
    inner_->SetInt(key, value);
    if (observer_) observer_(std::string(key), before, value);
}

void ObservedSettingsStore::SetString(std::string_view key, std::string_view value) {
    std::optional<Value> before = Before(key);
    inner_->SetString(key, value);
    if (observer_) observer_(std::string(key), before, std::string(value));
}

void ObservedSettingsStore::Commit(const Batch& batch) {
    if (!observer_) {
        inner_->Commit(batch);
        return;
    }
    std::vector<std::optional<Value>> before;
    before.reserve(batch.writes().size());
    for (const Batch::Write& write : batch.writes()) before.push_back(Before(write.key));
    inner_->Commit(batch);
    // A key written twice in one batch replaced, the second time, what the batch wrote first.
    for (std::size_t i = 0; i < batch.writes().size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (batch.writes()[j].key == batch.writes()[i].key) before[i] = batch.writes()[j].value;
        }
        observer_(batch.writes()[i].key, before[i], batch.writes()[i].value);
    }
}

}  // namespace engine
