#include "geodesy/transversemercator.h"

#include "geodesy/angles.h"
#include "geodesy/fpfault.h"
#include "geodesy/internal/transversemercator.h"
#include "geodesy/meridianseries.h"

#include <cmath>

namespace geodesy {
namespace {

using ld = long double;
using internal::ArcCoefficients;
using internal::kFootpointDoesNotConverge;
using internal::kFootpointMaxSteps;

// Every power below is a chain of products from the left, x^(k+1) = x^k * x, so that each term
// rounds exactly as its factors written out one at a time; the chains are shared between terms
// but never reordered.
template <class P>
TmGrid Forward(const Shape& shape, double k0, double lon0, double lat, double lon, double lat0) {
    const double a = shape.a, e2 = shape.e2, e = shape.e;
    const double ep2 = P::Store(e2 / (1 - static_cast<ld>(e2)));
    const ArcCoefficients c = series::ArcCoefficientsOf<P>(e2, e);
    const double phi = P::Store(DegToRad(lat));
    const double dlambda = P::Store(DegToRad(static_cast<ld>(lon) - lon0));
    ld sinPhi, cosPhi;
    ::sincosl(phi, &sinPhi, &cosPhi);
    const double eta2 = P::Store(ep2 * (cosPhi * cosPhi));
    const double N = P::Store(a / std::sqrt(1 - e2 * (sinPhi * sinPhi)));
    const double t = P::Store(sinPhi / cosPhi);
    const double S = series::Arc<P>(a, c, phi);
    const double S0 = lat0 == 0 ? 0.0 : series::Arc<P>(a, c, P::Store(DegToRad(lat0)));

    const ld L = cosPhi * dlambda;
    const ld L2 = L * L, L3 = L2 * L, L4 = L3 * L, L5 = L4 * L, L6 = L5 * L, L7 = L6 * L;
    const ld d = dlambda;
    const ld d2 = d * d, d4 = d2 * d * d, d6 = d4 * d * d, d8 = d6 * d * d;
    const ld c3 = cosPhi * cosPhi * cosPhi, c5 = c3 * cosPhi * cosPhi, c7 = c5 * cosPhi * cosPhi;
    const ld t2 = static_cast<ld>(t) * t, t4 = t2 * t2, t6 = t4 * t2;
    const ld h2 = eta2, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;

    // Easting.
    const double X1 = P::Store(L);
    const double X3 = P::Store(L3 * (1 - t2 + h2) / 6);
    const double X5 = P::Store(L5 *
                               (5 - 18 * t2 + t4 + 14 * h2 - 58 * t2 * h2 + 13 * h4 + 4 * h6 -
                                64 * t2 * h4 - 24 * t2 * h6) /
                               120);
    const double X7 = P::Store(L7 * (61 - 479 * t2 + 179 * t4 - t6) / 5040);
    const double E = P::Store((N * static_cast<ld>(k0)) * ((static_cast<ld>(X1) + X3) + X5 + X7));

    // Northing: dlambda itself carries the powers, the cosine powers are written out.
    const double Y2 = P::Store(sinPhi * cosPhi * d2 / 2);
    const double Y4 = P::Store(sinPhi * c3 * d4 * (5 - t2 + 9 * h2 + 4 * h4) / 24);
    const double Y6 = P::Store(sinPhi * c5 * d6 *
                               (61 - 58 * t2 + t4 + 270 * h2 - 330 * t2 * h2 + 445 * h4 + 324 * h6 -
                                680 * t2 * h4 + 88 * h8 - 600 * t2 * h6 - 192 * t2 * h8) /
                               720);
    const double Y8 = P::Store(sinPhi * c7 * d8 * (1385 - 311 * t2 + 543 * t4 - t6) / 40320);
    const double Y = P::Store((N * static_cast<ld>(k0)) * ((static_cast<ld>(Y2) + Y4) + Y6 + Y8) +
                              k0 * static_cast<ld>(S) - k0 * static_cast<ld>(S0));

    // Point scale factor; 28 times ep2 itself in the fourth-order bracket.
    const double K =
        P::Store(k0 * (1 + (1 + h2) * L2 / 2 +
                       (5 - 4 * t2 + 42 * h2 + 13 * h4 - 28 * static_cast<ld>(ep2)) * L4 / 24 +
                       (61 - 148 * t2 + 16 * t4) * L6 / 720));
    return {E, Y, K};
}

template <class P> double Footpoint(double a, const ArcCoefficients& c, double yr) {
    double phi = P::Store(static_cast<ld>(yr) / a);
    for (int step = 0; step < kFootpointMaxSteps; ++step) {
        const ld p = phi;
        const series::Multiples m = series::MultiplesOf(p);
        const double F = P::Store(series::ArcSum(a, c, p, m) - yr);
        const double dF = P::Store(
            a * (c.A0 - 2 * c.A2 * m.c2 + 4 * c.A4 * m.c4 - 6 * c.A6 * m.c6 + 8 * c.A8 * m.c8));
        const double delta = P::Store(static_cast<ld>(F) / dF);
        const double next = P::Store(p - delta);
        if (std::fabs(static_cast<ld>(next) - p) <= 1e-12L)
            return next;
        phi = next;
    }
    throw CommandError(kFootpointDoesNotConverge);
}

template <class P>
LatLon Inverse(double a, double f, double lon0, double xr, double yr, double lat0) {
    const double e2 = SquaredEccentricity(f);
    const double ep2 = P::Store(e2 / (1 - static_cast<ld>(e2)));
    const ArcCoefficients c = series::ArcCoefficientsOf<P>(e2);
    const double arc0 = lat0 == 0 ? 0.0 : series::Arc<P>(a, c, P::Store(DegToRad(lat0)));
    const double y = P::Store(yr + static_cast<ld>(arc0));
    const double phi1 = Footpoint<P>(a, c, y);

    ld sinPhi, cosPhi;
    ::sincosl(phi1, &sinPhi, &cosPhi);
    const double t = P::Store(sinPhi / cosPhi);
    const double eta2 = P::Store(ep2 * (cosPhi * cosPhi));
    const double W = P::Store(1 - e2 * (sinPhi * sinPhi));
    const double rho =
        P::Store(a * (1 - static_cast<ld>(e2)) / std::sqrt(static_cast<ld>(W) * W * W));
    const double nu = P::Store(a / std::sqrt(static_cast<ld>(W)));
    const double q = P::Store(static_cast<ld>(xr) / nu);

    const ld T = t, t2 = T * T, t3 = t2 * T, t4 = t3 * T, t6 = t4 * T * T;
    const ld h2 = eta2, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;
    const ld Q = q, x = xr, R = rho, V = nu;
    const ld Q3 = Q * Q * Q, Q5 = Q3 * Q * Q, Q7 = Q5 * Q * Q;
    const ld x2 = x * x, x4 = x2 * x * x, x6 = x4 * x * x, x8 = x6 * x * x;
    const ld V3 = V * V * V, V5 = V3 * V * V, V7 = V5 * V * V;

    // Longitude.
    const double Q1 = P::Store(Q);
    const double Q3t = P::Store(-Q3 * (1 + 2 * t2 + h2) / 6);
    const double Q5t = P::Store(Q5 *
                                (5 + 6 * h2 + 28 * t2 - 3 * h4 + 8 * t2 * h2 + 24 * t4 - 4 * h6 +
                                 4 * t2 * h4 + 24 * t2 * h6) /
                                120);
    const double Q7t = P::Store(-Q7 * (61 + 662 * t2 + 1320 * t4 + 720 * t6) / 5040);
    const double dlambda = P::Store(((static_cast<ld>(Q1) + Q3t) + Q5t + Q7t) / cosPhi);

    // Latitude.
    const double P2 = P::Store(x2 * T / (2 * R * V));
    const double P4 = P::Store(x4 * T * (5 + 3 * t2 + h2 - 4 * h4 - 9 * t2 * h2) / (24 * R * V3));
    const double P6 = P::Store(x6 * T *
                               (61 + 90 * t2 + 46 * h2 + 45 * t4 - 252 * t2 * h2 - 3 * h4 +
                                100 * h6 - 66 * t2 * h4 - 90 * t4 * h2 + 88 * h8 + 225 * t4 * h4 +
                                84 * t2 * h6 - 192 * t2 * h8) /
                               (720 * R * V5));
    const double P8 =
        P::Store(x8 * T * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) / (40320 * R * V7));
    const double phi =
        P::Store(phi1 - (((static_cast<ld>(P2) - P4) + static_cast<ld>(P6)) - static_cast<ld>(P8)));

    return {P::Store(RadToDeg(phi)), P::Store(lon0 + RadToDeg(dlambda))};
}

} // namespace

TmGrid TmForward(const Ellipsoid& ellipsoid, double k0, double lon0, double lat, double lon,
                 double lat0) {
    const Shape shape = ShapeOf(ellipsoid);
    return fp::Evaluate(
        [&](auto p) { return Forward<decltype(p)>(shape, k0, lon0, lat, lon, lat0); });
}

LatLon TmInverseReduced(const Ellipsoid& ellipsoid, double lon0, double xr, double yr,
                        double lat0) {
    return fp::Evaluate(
        [&](auto p) { return Inverse<decltype(p)>(ellipsoid.a, ellipsoid.f, lon0, xr, yr, lat0); });
}

LatLon TmInverse(const Ellipsoid& ellipsoid, double k0, double lon0, double x, double y,
                 double lat0) {
    const double xr = fp::Store(static_cast<ld>(x) / k0);
    const double yr = fp::Store(static_cast<ld>(y) / k0);
    return TmInverseReduced(ellipsoid, lon0, xr, yr, lat0);
}

double internal::FootpointLatitude(double a, const ArcCoefficients& c, double yr) {
    return fp::Evaluate([&](auto p) { return Footpoint<decltype(p)>(a, c, yr); });
}

} // namespace geodesy
