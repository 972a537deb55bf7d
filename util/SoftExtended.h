// PointDist in integers: the x87 computation in the 80-bit extended format,
// for builds and threads that cannot run it on the x87 itself.
#pragma once

// sqrt((x2 - x1)^2 + (y2 - y1)^2) with every step rounded to a 64-bit
// significand (to nearest, ties to even) as the x87 rounds it, and the root
// rounded once more to a double. The extended exponent range holds every
// intermediate, so squares of huge or subnormal differences neither overflow
// nor vanish; only the final double can be infinite or subnormal. Infinite
// and NaN arguments give what plain double arithmetic gives.
double SoftExtendedDist(double x1, double y1, double x2, double y2);
