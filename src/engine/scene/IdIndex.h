#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The object ids of one file ("player", "bot.muzzle") and their nodes: all id text in one
// buffer and an open-addressing table over it, so a scene of thousands of ids is a handful
// of allocations rather than one per id.
class IdIndex {
public:
    void Reserve(std::size_t count);
    // Adds the id; when it is taken, changes nothing and returns the node that has it.
    std::optional<std::uint32_t> Add(std::string_view id, std::uint32_t node);
    std::optional<std::uint32_t> Find(std::string_view id) const;
    std::size_t size() const { return entries_.size(); }

    // Every id with its node, in the order they were added.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (const Entry& e : entries_) fn(Text(e), e.node);
    }

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t node;
    };
    std::string_view Text(const Entry& e) const { return std::string_view(text_).substr(e.offset, e.length); }
    // The slot holding the id, or the empty slot where it would go.
    std::size_t SlotOf(std::string_view id, std::size_t hash) const;
    void Rehash(std::size_t slots);

    std::string text_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // entry index + 1; 0 is empty. A power of two long
};

}  // namespace engine
