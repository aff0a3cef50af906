#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The behaviours that take part in one phase of the frame, in the order they were attached,
// with a bit each saying whether it runs (live and begun). A pass steps from one running
// entry to the next 64 entries at a time: a level holds many idle parts (switched-off
// checkpoints, pooled shots) that would otherwise be read one by one in every pass.
class PhaseList {
public:
    std::size_t size() const { return entries_.size(); }
    Behaviour* at(std::size_t index) const { return entries_[index]; }
    bool Holds(std::size_t index, const Behaviour* behaviour) const {
        return index < entries_.size() && entries_[index] == behaviour;
    }

    // Its place in the list.
    std::size_t Add(Behaviour* behaviour, bool runs);
    void SetRuns(std::size_t index, bool runs) { SetBit(index, runs); }
    // The entry's behaviour went or left the phase: a gap until Compact.
    void Clear(std::size_t index);

    // The first entry at or after `from` and before `end` that runs now; `end` if none.
    std::size_t NextRunning(std::size_t from, std::size_t end) const;

    // Closes the gaps; `renumber(behaviour, index)` hears each entry's new place.
    template <typename Renumber>
    void Compact(Renumber&& renumber) {
        // Nothing before the first gap moves.
        std::size_t kept = 0;
        while (kept < entries_.size() && entries_[kept]) ++kept;
        for (std::size_t i = kept; i < entries_.size(); ++i) {
            if (!entries_[i]) continue;
            // In place: bit `kept` <= `i` has been read already when it is written.
            const bool runs = Runs(i);
            entries_[kept] = entries_[i];
            SetBit(kept, runs);
            renumber(*entries_[kept], kept);
            ++kept;
        }
        Truncate(kept);
    }

private:
    bool Runs(std::size_t index) const { return (bits_[index / 64] >> (index % 64)) & 1u; }
    void SetBit(std::size_t index, bool runs) {
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        bits_[index / 64] = runs ? bits_[index / 64] | bit : bits_[index / 64] & ~bit;
    }
    void Truncate(std::size_t count);

    std::vector<Behaviour*> entries_;  // null where one has gone or left
    std::vector<std::uint64_t> bits_;  // bit i: entry i runs
};

}  // namespace engine
