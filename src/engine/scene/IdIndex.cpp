/*
 * Maps id text to node numbers by linear probing: a slot names an entry, and the entry marks its
 * text in one shared buffer. Add and Find both go through SlotOf, which stops at the matching slot
 * or at the first empty one. SlotOf therefore needs a table with a free slot: Add grows the table
 * before probing, and Find answers for an empty table itself.
 */
#include "engine/scene/IdIndex.h"

#include <bit>
#include <functional>

namespace engine {

namespace {

std::size_t HashOf(std::string_view id) { return std::hash<std::string_view>{}(id); }

}  // namespace

void IdIndex::Reserve(std::size_t count) {
    entries_.reserve(count);
    text_.reserve(count * 8);
    // At most half full, so probes stay short.
    const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(count * 2, 16));
    if (wanted > slots_.size()) Rehash(wanted);
}

std::size_t IdIndex::SlotOf(std::string_view id, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == 0 || Text(entries_[held - 1]) == id) return slot;
    }
}

void IdIndex::Rehash(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view id = Text(entries_[i]);
        slots_[SlotOf(id, HashOf(id))] = static_cast<std::uint32_t>(i + 1);
    }
}

std::optional<std::uint32_t> IdIndex::Add(std::string_view id, std::uint32_t node) {
    // With 16 slots the ninth id makes 18 > 16 and doubles the table to 32. This must come before
    // SlotOf, since a rehash moves ids to other slots.
    if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(std::max<std::size_t>(slots_.size() * 2, 16));
    const std::size_t slot = SlotOf(id, HashOf(id));
    if (slots_[slot] != 0) return entries_[slots_[slot] - 1].node;
    entries_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(id.size()), node});
    text_.append(id);
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    return std::nullopt;
}

std::optional<std::uint32_t> IdIndex::Find(std::string_view id) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t held = slots_[SlotOf(id, HashOf(id))];
    if (held == 0) return std::nullopt;
    return entries_[held - 1].node;
}

}  // namespace engine
