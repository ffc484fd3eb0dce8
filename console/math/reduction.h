// The reduction of a sine's or cosine's argument by pi/2 (Payne and Hanek),
// at the precision the caller asks for, from the bits of 2/pi.
#pragma once

#include <cstdint>

#include "extended.h"
#include "fixed.h"
#include "float128.h"

// The most words of 2/pi a reduction may read, for the slow path's highest
// precision.
constexpr int kReductionMostWords = 21;

// |x| 2/pi = 4 j + quadrant + f with |f| <= 1/2, for a normal x with
// |x| >= 1/2: f is the integer product[0..words] (words + 1 words) times
// 2^-point, with the sign `negative`. With x = m 2^q, x 2/pi modulo 4 needs
// the bits of 2/pi from the weight 2^(1-q-64) down: the earlier ones give
// multiples of 4. `words` words from there give f exact to 2^(192 - 64
// words) absolute.
struct HalfPiFraction {
    int quadrant;
    bool negative;
    int point;
};
HalfPiFraction TimesTwoOverPi(Extended x, int words, std::uint64_t* product);

// |x| = r + quadrant * pi/2 modulo 2 pi, for the fast path.
struct Reduced {
    Float128 r;   // |r| <= pi/4 (and a hair more)
    Fixed fixed;  // r on the fixed grid
    int quadrant;
};
Reduced ReducedByHalfPi(Extended x);
