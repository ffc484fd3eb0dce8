// The floating-point setting of every program and the store of an extended
// value into a double. The x87 unit runs with a 64-bit significand and
// rounding to nearest; its faults are left masked and found instead from
// the sticky status flags at each store into a double (and after each real
// is read), which is deterministic where a trap would be deferred.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the arithmetic needs the x87 extended format with a 64-bit significand");

// 64-bit significand, round to nearest; faults masked and detected by
// CheckFloatingPoint. Runs before main and may be called again.
void SetFloatingPoint();

// Ends the program through the failure report if an invalid operation, a
// division by zero or an overflow happened since the last check; clears
// the status flags otherwise.
void CheckFloatingPoint();

// Rounds `value` to double as a store into a double variable does; a value
// beyond the double range is an overflow fault here.
double StoreDouble(long double value);
