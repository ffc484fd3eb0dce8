/*
 * Builds the reductions' constants from table bits on first request and keeps them in statics, so
 * later calls return the same objects.
 */
#include "constants.h"

#include "xmath_tables.h"

namespace {

Constants MakeConstants()
{
    Constants c;
    // The table holds pi/4, a fraction below 1; doubling it gives pi/2.
    c.half_pi = Scaled(Float128FromFraction(kPiOverFour, kConstantWords, 0, 0), 1);
    return c;
}

}  // namespace

const Constants& Constant()
{
    static const Constants constants = MakeConstants();
    return constants;
}

const SlowConstants& ConstantsAt(int words)
{
    static SlowConstants at[kLongMostWords + 1];
    static bool made[kLongMostWords + 1] = {};
    // The word count is itself the index, so it must not exceed kLongMostWords.
    SlowConstants& c = at[words];
    if (!made[words]) {
        const int bits = 64 * words;
        c.ln2 = LongFloatFromFraction(kLn2, kConstantWords, 0, 0, words);
        // With 4 words, bits is 256: the head ends after 240 bits and the tail starts there.
        c.ln2_head = LongFloatFromFraction(kLn2, kConstantWords, 0, bits - 16, words);
        c.ln2_tail = LongFloatFromFraction(kLn2, kConstantWords, bits - 16, 0, words);
        c.half_pi = Scaled(LongFloatFromFraction(kPiOverFour, kConstantWords, 0, 0, words), 1);
        made[words] = true;
    }
    return c;
}
