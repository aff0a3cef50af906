#pragma once

#include <cstdint>

namespace bench {

// Every heap allocation the benchmark program (and the allocation test) makes goes through
// the counting operator new of AllocationCounter.cpp; a benchmark reads the count before
// and after the frames it times to show how many allocations a frame makes.
std::uint64_t HeapAllocations();

}  // namespace bench
