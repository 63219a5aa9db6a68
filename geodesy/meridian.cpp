#include "geodesy/meridian.h"

#include "geodesy/fpfault.h"

#include <cmath>

namespace geodesy {
namespace {

// The coefficients from e2 and its powers, each bracket summed left to right, then multiplied
// by its numerator and divided by its denominator.
ArcCoefficients FromPowers(long double e2, long double e4, long double e6, long double e8) {
    using fp::Store;
    ArcCoefficients c;
    c.A0 = Store(1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256 - 175 * e8 / 16384);
    c.A2 = Store((e2 + e4 / 4 + 15 * e6 / 128 - 455 * e8 / 4096) * 3 / 8);
    c.A4 = Store((e4 + 3 * e6 / 4 - 77 * e8 / 128) * 15 / 256);
    c.A6 = Store((e6 - 41 * e8 / 32) * 35 / 3072);
    c.A8 = Store(e8 * (-315) / 131072);
    return c;
}

} // namespace

ArcCoefficients MeridianArcCoefficients(double e2) {
    const long double x = e2;
    return FromPowers(x, x * x, x * x * x, x * x * x * x);
}

ArcCoefficients MeridianArcCoefficients(double e2, double e) {
    const long double x = e;
    return FromPowers(e2, x * x * x * x, x * x * x * x * x * x, x * x * x * x * x * x * x * x);
}

double MeridianArc(double a, const ArcCoefficients& c, double phi) {
    const long double p = phi;
    return fp::Store(a * (c.A0 * p - c.A2 * std::sin(2 * p) + c.A4 * std::sin(4 * p) -
                          c.A6 * std::sin(6 * p) + c.A8 * std::sin(8 * p)));
}

} // namespace geodesy
