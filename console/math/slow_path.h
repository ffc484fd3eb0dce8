// The slow path of the math functions, for the arguments whose fast
// evaluation lies too near a rounding midpoint to round surely (Ziv's
// strategy): the function again at 256 bits, then 512, then 1024, each
// evaluation off by at most 2^(kSlowErrorMargin - P) of the true value at
// P bits, until the rounding is sure. No extended argument is known to need
// more than about 150 bits; should one need more than 1024, the result is
// the rounding at 1024 bits.
//
// Preconditions, checked in debug builds: x is finite and nonzero, and for
// Exp |x| < 2^14, for Ln x > 0 and x != 1 (the special arguments are the
// fast path's).
#pragma once

#include "extended.h"
#include "longfloat.h"

constexpr int kSlowErrorMargin = 20;

Extended SlowSin(Extended x);
Extended SlowCos(Extended x);
Extended SlowExp(Extended x);
Extended SlowLn(Extended x);

// One evaluation of `words` words (4 to 16), for the tests.
LongFloat SinAt(Extended x, int words);
LongFloat CosAt(Extended x, int words);
LongFloat ExpAt(Extended x, int words);
LongFloat LnAt(Extended x, int words);

// For the tests only, never set by a program: every finite argument then
// takes the slow path. The count of slow evaluations is kept either way.
extern bool XmathSlowPathForced;
extern long XmathSlowPathCalls;
