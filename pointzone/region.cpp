/*
 * Tests a point against two closed parts bounded by one extended-precision parabola.
 */
#include "region.h"

#include "extended.h"

bool InRegion(double X, double Y)
{
    Extended parabola = -(Extended(X) * X) + 3;
    if (X >= 0 && Y <= X && Y <= parabola && Y >= 0)
        return true;
    return X <= 0 && Y >= X && Y >= parabola;
}
