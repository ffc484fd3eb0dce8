// The reordering of arraysort: each parity class of positions sorted on its
// own positions, the class of the last position descending, the other one
// ascending. For 5 812 47 300 999 0 256 it gives 999 0 256 300 47 812 5;
// for 10 20 30 40 50 60 it gives 10 60 30 40 50 20.
#pragma once

#include <cstdint>
#include <span>

// In place, no storage besides the array; O(n) for values 0 to 999, O(n log n)
// for any others.
void SortParityClasses(std::span<std::int32_t> a);
