// The constants that the math functions' reductions take, from the bits of
// xmath_tables.cpp, each built once: in Float128 for the fast path, and in
// LongFloat at each precision of the slow one.
#pragma once

#include "float128.h"
#include "longfloat.h"

struct Constants {
    Float128 half_pi;
};

// Made at the first call.
const Constants& Constant();

// At the P bits of `words`, made at the first call with those words: ln 2,
// its head of P - 16 bits (k ln2_head is exact for |k| < 2^15) and the
// rest, and pi/2, each within 2^-P of itself.
struct SlowConstants {
    LongFloat ln2;
    LongFloat ln2_head;
    LongFloat ln2_tail;
    LongFloat half_pi;
};

const SlowConstants& ConstantsAt(int words);
