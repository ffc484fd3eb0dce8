// Bits of the constants of the math functions, each a fraction held in
// words of 64 bits: words[0] holds the weights 2^-1 to 2^-64, words[1] the
// next 64, and so on, cut (not rounded) after the last word.
#pragma once

#include <cstdint>

// 2/pi to 17920 bits: the reduction of the largest arguments, below
// 2^16384, reads it from bit 16256 on, 21 words at the slow path's highest
// precision.
constexpr int kTwoOverPiWords = 280;
extern const std::uint64_t kTwoOverPi[kTwoOverPiWords];

// 1280 bits, for the slow path's 1024 and the head and tail of ln 2.
constexpr int kConstantWords = 20;
extern const std::uint64_t kPiOverFour[kConstantWords];
extern const std::uint64_t kLn2[kConstantWords];
