// Bits of the constants of the math functions, each a fraction held in
// words of 64 bits: words[0] holds the weights 2^-1 to 2^-64, words[1] the
// next 64, and so on, cut (not rounded) after the last word.
#pragma once

#include <cstdint>

// 2/pi to 16896 bits: the reduction of the largest arguments, below
// 2^16384, reads it to bit 16768.
constexpr int kTwoOverPiWords = 264;
extern const std::uint64_t kTwoOverPi[kTwoOverPiWords];

constexpr int kConstantWords = 4;
extern const std::uint64_t kPiOverFour[kConstantWords];
extern const std::uint64_t kLn2[kConstantWords];
