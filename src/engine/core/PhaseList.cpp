/*
 * Keeps the running bits in step with the entries as behaviours are added, cleared and truncated,
 * and finds the next running entry by scanning whole 64-bit words.
 */
#include "engine/core/PhaseList.h"

#include <bit>

namespace engine {

std::size_t PhaseList::Add(Behaviour* behaviour, bool runs) {
    const std::size_t index = entries_.size();
    entries_.push_back(behaviour);
    if (index % 64 == 0) bits_.push_back(0);
    SetBit(index, runs);
    return index;
}

void PhaseList::Clear(std::size_t index) {
    entries_[index] = nullptr;
    SetBit(index, false);
}

std::size_t PhaseList::NextRunning(std::size_t from, std::size_t end) const {
    std::size_t word = from / 64;
    if (from >= end) return end;
    // Masks off the bits below `from`: 70 gives word 1 and drops its lowest 6 bits, so entries 64
    // to 69 are not returned.
    std::uint64_t bits = bits_[word] & (~std::uint64_t{0} << (from % 64));
    const std::size_t lastWord = (end - 1) / 64;
    while (bits == 0) {
        if (++word > lastWord) return end;
        bits = bits_[word];
    }
    const std::size_t found = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return found < end ? found : end;
}

void PhaseList::Truncate(std::size_t count) {
    entries_.resize(count);
    bits_.resize((count + 63) / 64);
    if (count % 64 != 0) bits_.back() &= (std::uint64_t{1} << (count % 64)) - 1;
}

}  // namespace engine
