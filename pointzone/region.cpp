#include "region.h"

bool InRegion(double X, double Y)
{
    long double parabola = -(static_cast<long double>(X) * X) + 3;
    if (X >= 0 && Y <= X && Y <= parabola && Y >= 0)
        return true;
    return X <= 0 && Y >= X && Y >= parabola;
}
