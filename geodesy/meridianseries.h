// The meridian arc's coefficients and series, written once for either fault policy (fpfault.h)
// so that the projections can run them inside their own evaluation. internal/meridian.h has the
// formulas.
#pragma once

#include "geodesy/fpfault.h"
#include "geodesy/internal/meridian.h"

#include <cmath>

namespace geodesy::series {

using ld = long double;
using internal::ArcCoefficients;

// The coefficients from e2 and its powers, each bracket summed left to right, then multiplied
// by its numerator and divided by its denominator.
template <class P> ArcCoefficients ArcFromPowers(ld e2, ld e4, ld e6, ld e8) {
    ArcCoefficients c;
    c.A0 = P::Store(1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256 - 175 * e8 / 16384);
    c.A2 = P::Store((e2 + e4 / 4 + 15 * e6 / 128 - 455 * e8 / 4096) * 3 / 8);
    c.A4 = P::Store((e4 + 3 * e6 / 4 - 77 * e8 / 128) * 15 / 256);
    c.A6 = P::Store((e6 - 41 * e8 / 32) * 35 / 3072);
    c.A8 = P::Store(e8 * (-315) / 131072);
    return c;
}

// e2^2, e2^3, e2^4 as repeated products of e2.
template <class P> ArcCoefficients ArcCoefficientsOf(double e2) {
    const ld x = e2;
    const ld x2 = x * x, x3 = x2 * x;
    return ArcFromPowers<P>(x, x2, x3, x3 * x);
}

// e2^2, e2^3, e2^4 as e^4, e^6, e^8, each a product of e with itself, left to right.
template <class P> ArcCoefficients ArcCoefficientsOf(double e2, double e) {
    const ld x = e;
    const ld x4 = x * x * x * x, x6 = x4 * x * x;
    return ArcFromPowers<P>(e2, x4, x6, x6 * x * x);
}

// The sines and cosines of 2, 4, 6 and 8 times an angle, each from its own call on the
// multiplied angle. (Double-angle formulas would save the calls but round differently in the
// last bits of the 80-bit values, and now and then in a stored quantity; the results are
// defined by the calls.) sincosl gives exactly the values of sinl and cosl.
struct Multiples {
    ld s2, c2, s4, c4, s6, c6, s8, c8;
};

inline Multiples MultiplesOf(ld phi) {
    Multiples m;
    ::sincosl(2 * phi, &m.s2, &m.c2);
    ::sincosl(4 * phi, &m.s4, &m.c4);
    ::sincosl(6 * phi, &m.s6, &m.c6);
    ::sincosl(8 * phi, &m.s8, &m.c8);
    return m;
}

// Only the sines, which are all the arc needs.
inline Multiples SinesOf(ld phi) {
    Multiples m{};
    m.s2 = std::sin(2 * phi);
    m.s4 = std::sin(4 * phi);
    m.s6 = std::sin(6 * phi);
    m.s8 = std::sin(8 * phi);
    return m;
}

// a (A0 phi - A2 sin 2phi + A4 sin 4phi - A6 sin 6phi + A8 sin 8phi), unstored.
inline ld ArcSum(double a, const ArcCoefficients& c, ld phi, const Multiples& m) {
    return a * (c.A0 * phi - c.A2 * m.s2 + c.A4 * m.s4 - c.A6 * m.s6 + c.A8 * m.s8);
}

template <class P> double Arc(double a, const ArcCoefficients& c, double phi) {
    return P::Store(ArcSum(a, c, phi, SinesOf(phi)));
}

} // namespace geodesy::series
