// The math functions of the programs on the software extended type. Each
// gives the exact value rounded once to the format (to nearest, ties to
// even, denormals included) for every argument, and the faults of the x87
// unit with its exceptions masked, through the sticky flags:
// - Exp: above the range +inf with the overflow flag; below it a denormal
//   or zero with no flag.
// - Ln(+-0) is -inf with the division-by-zero flag; Ln of a negative number
//   or of -inf is the real indefinite with the invalid flag.
// - Sin and Cos of an infinity are the real indefinite with the invalid flag.
// - A NaN argument is the result, a signalling one quieted with the invalid
//   flag; an encoding the unit does not support (an unnormal, a pseudo-NaN
//   or pseudo-infinity) is an invalid operand.
// Exact results: Exp(+-0) = 1, Ln(1) = +0, Sin(+-0) = +-0, Cos(+-0) = 1.
// A fast evaluation at 128 bits serves almost every argument; one whose
// value it cannot round surely is computed again the slow way, at more
// bits (evaluation.h).
#pragma once

#include "extended.h"

Extended Sin(Extended x);
Extended Cos(Extended x);
Extended Exp(Extended x);  // e to the power x
Extended Ln(Extended x);   // natural logarithm
