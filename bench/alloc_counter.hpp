// Counts the heap allocations made through operator new in the benchmark binary, so a benchmark
// can tell how many a piece of code made between two readings.
#pragma once

#include <cstdint>

namespace alloc_counter {
// Allocations made through any form of operator new since the program started.
std::uint64_t count();
}  // namespace alloc_counter
