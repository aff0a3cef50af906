/*
 * Holds settings in a hash map whose values are either an int or a string. A setter replaces the
 * whole value, so a key takes the type of its latest write, and Commit replays a batch through the
 * same setters.
 */
#include "engine/settings/MemorySettingsStore.h"

#include <algorithm>

namespace engine {

std::int32_t MemorySettingsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    // Text is not converted: after SetString("a", "5"), GetInt("a", 3) gives 3.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

void MemorySettingsStore::SetInt(std::string_view key, std::int32_t value) {
    // Looking up first means a std::string key is built only for a new entry.
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(fallback);
    }
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::string(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<SettingsStore::Batch::Write> MemorySettingsStore::Entries() const {
    std::vector<Batch::Write> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    // The map's order is unspecified, so sorting makes the result repeatable; keys are unique, so
    // no ties arise.
    std::sort(entries.begin(), entries.end(), [](const Batch::Write& a, const Batch::Write& b) { return a.key < b.key; });
    return entries;
}

void MemorySettingsStore::Commit(const Batch& batch) {
    // Batch order matters: a key written as 1 and then as 2 ends as 2, the value Batch::Find
    // reports.
    for (const Batch::Write& write : batch.writes()) {
        if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
            SetInt(write.key, *number);
        } else {
            SetString(write.key, std::get<std::string>(write.value));
        }
    }
}

}  // namespace engine
