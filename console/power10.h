#pragma once

// 10 to the power k for 0 <= k <= 4932, in extended precision. Exact up to
// 10^27 (5^27 still fits in 64 bits); above that each squaring rounds once.
long double Power10(int k);
