#pragma once

// 10 to the power k for 0 <= k <= 4932, in extended precision. Exact up to
// 10^27 (5^27 still fits in 64 bits); above that within an ulp, as the
// squares are carried in twice the precision and only the result is rounded.
long double Power10(int k);
