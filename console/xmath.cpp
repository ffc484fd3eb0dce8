#include "xmath.h"

// fsin and fcos give up on operands of 2^63 and more; such an argument is
// first reduced by the unit's own 2*pi with fprem1, which keeps the result
// in range though no longer close to the true sine.
static long double ReducedForTrig(long double x)
{
    if (Abs(x) < 0x1p63L)
        return x;
    long double r;
    asm("fldpi\n\t"
        "fadd %%st(0), %%st\n\t"
        "fxch %%st(1)\n"
        "1:\n\t"
        "fprem1\n\t"
        "fnstsw %%ax\n\t"
        "testw $0x400, %%ax\n\t"
        "jnz 1b\n\t"
        "fstp %%st(1)"
        : "=t"(r)
        : "0"(x)
        : "ax", "cc");
    return r;
}

long double Sin(long double x)
{
    long double r;
    asm("fsin" : "=t"(r) : "0"(ReducedForTrig(x)));
    return r;
}

long double Cos(long double x)
{
    long double r;
    asm("fcos" : "=t"(r) : "0"(ReducedForTrig(x)));
    return r;
}

// e^x = 2^(x*log2 e), split into an integer n and a fraction f of at most
// one half, so that f2xm1 sees its valid range and fscale does the rest.
// A result beyond the extended range overflows in fscale.
long double Exp(long double x)
{
    long double r;
    asm("fldl2e\n\t"
        "fmulp\n\t"              // y
        "fld %%st(0)\n\t"
        "frndint\n\t"            // n, y
        "fld %%st(1)\n\t"        // y, n, y
        "fsub %%st(1), %%st\n\t" // f, n, y
        "fstp %%st(2)\n\t"       // n, f
        "fxch %%st(1)\n\t"       // f, n
        "f2xm1\n\t"
        "fld1\n\t"
        "faddp\n\t"              // 2^f, n
        "fscale\n\t"
        "fstp %%st(1)"
        : "=t"(r)
        : "0"(x));
    return r;
}

long double Ln(long double x)
{
    long double r;
    asm("fldln2\n\t"
        "fxch %%st(1)\n\t"
        "fyl2x"
        : "=t"(r)
        : "0"(x));
    return r;
}

long double Abs(long double x)
{
    long double r;
    asm("fabs" : "=t"(r) : "0"(x));
    return r;
}
