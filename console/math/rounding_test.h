// Ziv's rounding test: whether an approximation of a value, known to lie
// within a relative error bound of it, rounds to the same neighbour of the
// extended format as the value itself, denormals included.
#pragma once

#include <cstdint>

// The approximation is the integer m[0..n), its top bit set, times a power
// of two that gives that top bit the weight 2^exponent; the value lies
// within 2^-errorBits of it, relative. False when a midpoint between two
// neighbours of the format (at the grid of the denormals below the normal
// range) lies that near, so that only a closer approximation can tell.
// n is 2 to 20.
bool RoundsSurely(const std::uint64_t* m, int n, long exponent, int errorBits);
