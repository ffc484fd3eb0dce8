// Products and quotients by powers of ten, each rounded once: the power is
// exact, as a big integer, whatever its size, so two spellings of one
// number read alike and the scaling of WriteReal has no error of its own.
#pragma once

#include "extended.h"

// m * 10^k and m / 10^k, as if computed exactly and then rounded
// once to the format by Rounded: to nearest, ties to even, a denormal or a
// zero below the normal range, an infinity with the overflow flag above it.
// TimesPower10(Extended(25), 3) is 25000; DividedByPower10(Extended(1), 1)
// is the extended nearest to 0.1. Zeros, infinities and NaNs, and the
// unnormals the unit refuses, get the type's own multiply or divide by 1.
// A negative k is the other function's: TimesPower10(m, -3) is m / 10^3.
Extended TimesPower10(Extended m, int k);
Extended DividedByPower10(Extended m, int k);
