#include "geodesy/transversemercator.h"

#include "geodesy/fpfault.h"
#include "geodesy/meridian.h"
#include "geodesy/numbertext.h"

#include <cmath>

namespace geodesy {

using fp::Store;
using ld = long double;

TmGrid TmForward(double a, double e2, double e, double k0, double Lan0, double Phi, double Lan,
                 double Phi0) {
    const double ep2 = Store(e2 / (1 - static_cast<ld>(e2)));
    const ArcCoefficients c = MeridianArcCoefficients(e2, e);
    const double phi = Store(DegToRad(Phi));
    const double dlambda = Store(DegToRad(static_cast<ld>(Lan) - Lan0));
    const ld sinPhi = std::sin(static_cast<ld>(phi));
    const ld cosPhi = std::cos(static_cast<ld>(phi));
    const double eta2 = Store(ep2 * (cosPhi * cosPhi));
    const double N = Store(a / std::sqrt(1 - e2 * (sinPhi * sinPhi)));
    const double t = Store(sinPhi / cosPhi);
    const double S = MeridianArc(a, c, phi);
    const double S0 = MeridianArc(a, c, Store(DegToRad(Phi0)));

    const ld L = cosPhi * dlambda;
    const ld d = dlambda;
    const ld t2 = static_cast<ld>(t) * t, t4 = t2 * t2, t6 = t4 * t2;
    const ld h2 = eta2, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;

    // Easting.
    const double X1 = Store(L);
    const double X3 = Store(L * L * L * (1 - t2 + h2) / 6);
    const double X5 = Store(L * L * L * L * L *
                            (5 - 18 * t2 + t4 + 14 * h2 - 58 * t2 * h2 + 13 * h4 + 4 * h6 -
                             64 * t2 * h4 - 24 * t2 * h6) /
                            120);
    const double X7 = Store(L * L * L * L * L * L * L * (61 - 479 * t2 + 179 * t4 - t6) / 5040);
    const double E = Store((N * static_cast<ld>(k0)) * ((static_cast<ld>(X1) + X3) + X5 + X7));

    // Northing: dlambda itself carries the powers, the cosine powers are written out.
    const double Y2 = Store(sinPhi * cosPhi * (d * d) / 2);
    const double Y4 = Store(sinPhi * (cosPhi * cosPhi * cosPhi) * (d * d * d * d) *
                            (5 - t2 + 9 * h2 + 4 * h4) / 24);
    const double Y6 =
        Store(sinPhi * (cosPhi * cosPhi * cosPhi * cosPhi * cosPhi) * (d * d * d * d * d * d) *
              (61 - 58 * t2 + t4 + 270 * h2 - 330 * t2 * h2 + 445 * h4 + 324 * h6 - 680 * t2 * h4 +
               88 * h8 - 600 * t2 * h6 - 192 * t2 * h8) /
              720);
    const double Y8 =
        Store(sinPhi * (cosPhi * cosPhi * cosPhi * cosPhi * cosPhi * cosPhi * cosPhi) *
              (d * d * d * d * d * d * d * d) * (1385 - 311 * t2 + 543 * t4 - t6) / 40320);
    const double Y = Store((N * static_cast<ld>(k0)) * ((static_cast<ld>(Y2) + Y4) + Y6 + Y8) +
                           k0 * static_cast<ld>(S) - k0 * static_cast<ld>(S0));

    // Point scale factor; 28 times ep2 itself in the fourth-order bracket.
    const double K = Store(
        k0 * (1 + (1 + h2) * (L * L) / 2 +
              (5 - 4 * t2 + 42 * h2 + 13 * h4 - 28 * static_cast<ld>(ep2)) * (L * L * L * L) / 24 +
              (61 - 148 * t2 + 16 * t4) * (L * L * L * L * L * L) / 720));
    return {E, Y, K};
}

double FootpointLatitude(double a, const ArcCoefficients& c, double yr) {
    double phi = Store(static_cast<ld>(yr) / a);
    for (int step = 0; step < kFootpointMaxSteps; ++step) {
        const ld p = phi;
        const double F = Store(a * (c.A0 * p - c.A2 * std::sin(2 * p) + c.A4 * std::sin(4 * p) -
                                    c.A6 * std::sin(6 * p) + c.A8 * std::sin(8 * p)) -
                               yr);
        const double dF =
            Store(a * (c.A0 - 2 * c.A2 * std::cos(2 * p) + 4 * c.A4 * std::cos(4 * p) -
                       6 * c.A6 * std::cos(6 * p) + 8 * c.A8 * std::cos(8 * p)));
        const double delta = Store(static_cast<ld>(F) / dF);
        const double next = Store(p - delta);
        if (std::fabs(static_cast<ld>(next) - p) <= 1e-12L)
            return next;
        phi = next;
    }
    throw CommandError(kFootpointDoesNotConverge);
}

TmPosition TmInverse(double a, double f, double Lan0, double xr, double yr, double Phi0) {
    const double e2 = Store(2 * static_cast<ld>(f) - static_cast<ld>(f) * f);
    const double ep2 = Store(e2 / (1 - static_cast<ld>(e2)));
    const ArcCoefficients c = MeridianArcCoefficients(e2);
    const double y = Store(yr + static_cast<ld>(MeridianArc(a, c, Store(DegToRad(Phi0)))));
    const double phi1 = FootpointLatitude(a, c, y);

    const ld sinPhi = std::sin(static_cast<ld>(phi1));
    const ld cosPhi = std::cos(static_cast<ld>(phi1));
    const double t = Store(sinPhi / cosPhi);
    const double eta2 = Store(ep2 * (cosPhi * cosPhi));
    const double W = Store(1 - e2 * (sinPhi * sinPhi));
    const double rho = Store(a * (1 - static_cast<ld>(e2)) / std::sqrt(static_cast<ld>(W) * W * W));
    const double nu = Store(a / std::sqrt(static_cast<ld>(W)));
    const double q = Store(static_cast<ld>(xr) / nu);

    const ld T = t, t2 = T * T, t4 = T * T * T * T, t6 = T * T * T * T * T * T;
    const ld h2 = eta2, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;
    const ld Q = q, x = xr, R = rho, V = nu;

    // Longitude.
    const double Q1 = Store(Q);
    const double Q3 = Store(-(Q * Q * Q) * (1 + 2 * t2 + h2) / 6);
    const double Q5 = Store(Q * Q * Q * Q * Q *
                            (5 + 6 * h2 + 28 * t2 - 3 * h4 + 8 * t2 * h2 + 24 * t4 - 4 * h6 +
                             4 * t2 * h4 + 24 * t2 * h6) /
                            120);
    const double Q7 =
        Store(-(Q * Q * Q * Q * Q * Q * Q) * (61 + 662 * t2 + 1320 * t4 + 720 * t6) / 5040);
    const double dlambda = Store(((static_cast<ld>(Q1) + Q3) + Q5 + Q7) / cosPhi);

    // Latitude.
    const double P2 = Store(x * x * T / (2 * R * V));
    const double P4 = Store(x * x * x * x * T * (5 + 3 * t2 + h2 - 4 * h4 - 9 * t2 * h2) /
                            (24 * R * (V * V * V)));
    const double P6 =
        Store(x * x * x * x * x * x * T *
              (61 + 90 * t2 + 46 * h2 + 45 * t4 - 252 * t2 * h2 - 3 * h4 + 100 * h6 - 66 * t2 * h4 -
               90 * t4 * h2 + 88 * h8 + 225 * t4 * h4 + 84 * t2 * h6 - 192 * t2 * h8) /
              (720 * R * (V * V * V * V * V)));
    const double P8 =
        Store(x * x * x * x * x * x * x * x * T * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) /
              (40320 * R * (V * V * V * V * V * V * V)));
    const double phi =
        Store(phi1 - (((static_cast<ld>(P2) - P4) + static_cast<ld>(P6)) - static_cast<ld>(P8)));

    return {Store(RadToDeg(phi)), Store(Lan0 + RadToDeg(dlambda))};
}

} // namespace geodesy
