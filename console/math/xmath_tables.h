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

// The slow path's reduction of ln: the points c = j/32, j = 23 .. 45 (c
// from sqrt(1/2) to sqrt 2), with SlowLnInverse(j) = round(2^20 / j), 1/c
// to 15 bits, and the magnitude of the logarithm of that inverse times
// 2^-15 (negative below c = 1, zero at 1, positive above) to 1088 bits.
constexpr int kSlowLnFirstPoint = 23;
constexpr int kSlowLnPointCount = 23;
constexpr int kSlowLnWords = 17;
constexpr std::uint64_t SlowLnInverse(int j)
{
    return ((std::uint64_t{1} << 21) / static_cast<std::uint64_t>(j) + 1) / 2;
}
extern const std::uint64_t kSlowLnOfInverse[kSlowLnPointCount][kSlowLnWords];

// sqrt 2 times 2^63, cut: ln splits its argument's significand there.
constexpr std::uint64_t kSqrt2 = 0xB504F333F9DE6484;

// The fast path's tables (fixed.h): each entry the two words, the high one
// first, of the two's-complement integer nearest to its value times 2^124,
// so off by at most 2^-125.
//
// exp's reduction by ln 2 / N, N = 2^kExpStepBits, n = i M^2 + j M + l
// with M = 2^kExpTableBits: 2^(i/M), 2^(j/M^2) and 2^(l/N) for i, j, l =
// 0 .. M - 1.
constexpr int kExpTableBits = 7;
constexpr int kExpStepBits = 3 * kExpTableBits;
constexpr int kExpPowerCount = 1 << kExpTableBits;
extern const std::uint64_t kExpPowers[kExpPowerCount][2];
extern const std::uint64_t kExpFinePowers[kExpPowerCount][2];
extern const std::uint64_t kExpFinestPowers[kExpPowerCount][2];
// ln 2 / N and pi/2 times 2^188, and N / ln 2 times 2^(63 - kExpStepBits),
// cut; ln 2 times 2^(188 - kLnSumShift), cut, for ln's k ln 2, which it
// sums on the grid of 2^-(124 - kLnSumShift).
constexpr int kLnSumShift = 11;
extern const std::uint64_t kLn2OverExpSteps[3];
extern const std::uint64_t kLn2Cut[3];
extern const std::uint64_t kHalfPiCut[3];
extern const std::uint64_t kExpStepsOverLn2;
// The coefficients of the series: 1/n! for n = 3 .. 5; (-1)^n/(2n+1)! and
// (-1)^n/(2n)! for n = 1 ..; (-1)^(n+1)/n for n = 2 .. 14.
constexpr int kExpSeriesCount = 3;
constexpr int kSinSeriesCount = 13;
constexpr int kCosSeriesCount = 14;
constexpr int kLnSeriesCount = 13;
extern const std::uint64_t kExpSeries[kExpSeriesCount][2];
extern const std::uint64_t kSinSeries[kSinSeriesCount][2];
extern const std::uint64_t kCosSeries[kCosSeriesCount][2];
extern const std::uint64_t kLnSeries[kLnSeriesCount][2];
// The points c = j/128 of ln's reduction, j = 91 .. 181 (c from sqrt(1/2)
// to sqrt 2): kLnInverse holds round(2^22 / j), 1/c to 15 bits, and
// kLnOfInverse minus the logarithm of that inverse, kLnInverse 2^-15.
constexpr int kLnFirstPoint = 91;
constexpr int kLnPointCount = 91;
extern const std::uint64_t kLnInverse[kLnPointCount];
extern const std::uint64_t kLnOfInverse[kLnPointCount][2];
// ln's second and third reductions, by the factors 1 - j 2^-14, |j| <= 91,
// and 1 - j 2^-21, |j| <= 128: minus their logarithms, from j = -reach on;
// and the coefficients (-1)^(n+1)/n, n = 3 .. 5, of its short series.
constexpr int kLnSecondBits = 14;
constexpr int kLnSecondReach = 91;
constexpr int kLnThirdBits = 21;
constexpr int kLnThirdReach = 128;
constexpr int kLnShortSeriesCount = 3;
extern const std::uint64_t kLnOfSecond[2 * kLnSecondReach + 1][2];
extern const std::uint64_t kLnOfThird[2 * kLnThirdReach + 1][2];
extern const std::uint64_t kLnShortSeries[kLnShortSeriesCount][2];
