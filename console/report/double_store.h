// The store into a double, where the floating-point faults of every program
// end it. The extended type never traps: an invalid operation, a division
// by zero or an overflow raises a sticky flag, and the flags are read where
// a computed value leaves the extended format, at the store into a double.
// The report then names the statement that stored, as a trap at that store
// would.
#pragma once

#include "extended.h"

// Rounds `value` to double as a store into a double variable does. A value
// beyond the double range, or any fault raised since the last store, ends
// the program through the failure report.
double StoreDouble(Extended value);
