/*
 * Reads a journal entry's fields back by name, with a plain value in place of one that is absent
 * or has an unsuitable type.
 */
#include "engine/core/Journal.h"

namespace engine {

const JournalEntry::Value* JournalEntry::Find(std::string_view name) const {
    // Put appends without looking for duplicates, so the first field added under a name wins.
    for (const auto& [key, value] : fields) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::int64_t JournalEntry::Int(std::string_view name, std::int64_t fallback) const {
    const Value* value = Find(name);
    if (!value) return fallback;
    if (const auto* number = std::get_if<std::int64_t>(value)) return *number;
    // Truncates toward zero: 2.9 reads as 2.
    if (const auto* real = std::get_if<double>(value)) return static_cast<std::int64_t>(*real);
    if (const auto* flag = std::get_if<bool>(value)) return *flag ? 1 : 0;
    return fallback;
}

std::string JournalEntry::Text(std::string_view name) const {
    const Value* value = Find(name);
    if (const auto* text = value ? std::get_if<std::string>(value) : nullptr) return *text;
    return {};
}

}  // namespace engine
