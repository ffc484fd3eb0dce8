// The math functions of the programs, on the x87 unit in extended
// precision, so that every platform gives the same bits.
#pragma once

long double Sin(long double x);
long double Cos(long double x);
long double Exp(long double x);  // e to the power x
long double Ln(long double x);   // natural logarithm
long double Abs(long double x);
