// The region of the point test: the union of a bounded right part under the
// line Y = X and the parabola Y = 3 - X^2 above Y = 0, and a left part, open
// upwards, on or above both the line and the parabola.
#pragma once

// Whether (X, Y) lies in the region; every border belongs to it. The
// parabola is formed in extended precision from X and never rounded to
// double, so for X = 1.6 the point (X, 0.43999999999999967) is inside,
// although the double form of 3 - X^2 lies below that Y.
bool InRegion(double X, double Y);
