// The two passes as the program first made them, with their j and k loops:
// bubble sorts confined to one parity class, the class of the last position
// descending, the other one ascending. About n * n / 4 comparisons in all;
// kept as the reference that the fast sort must match.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

inline void DescendingPass(std::span<std::int32_t> A)
{
    std::int32_t n = static_cast<std::int32_t>(A.size());
    std::int32_t j = -1;
    while (j < n - 1) {
        std::int32_t k = n - 1;
        while (k - 2 > j) {
            if (A[k] > A[k - 2])
                std::swap(A[k - 2], A[k]);
            k = k - 2;
        }
        j = j + 2;
    }
}

inline void AscendingPass(std::span<std::int32_t> A)
{
    std::int32_t n = static_cast<std::int32_t>(A.size());
    std::int32_t j = -1;
    while (j < n - 1) {
        std::int32_t k = n - 1;
        while (k - 2 > j) {
            if (k - 3 >= 0 && A[k - 1] < A[k - 3])
                std::swap(A[k - 3], A[k - 1]);
            k = k - 2;
        }
        j = j + 2;
    }
}

inline void ReferencePasses(std::span<std::int32_t> A)
{
    DescendingPass(A);
    AscendingPass(A);
}
